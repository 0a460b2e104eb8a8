#include "tools/krc/dialog_template_writer.h"

#include "platform/user/dialog.h"
#include "tools/krc/resource_bytes.h"

namespace krc {
namespace {

class TemplateBytes : public ResourceBytes {
 public:
  void Name(const TemplateName& name) {
    if (name.isOrdinal) {
      U16(0xFFFF);
      U16(name.ordinal);
    } else {
      Text(name.text);
    }
  }
};

void WriteControl(TemplateBytes& out, const DialogControl& control, bool extended) {
  out.AlignToDword();
  if (extended) {
    out.U32(control.helpId);
    out.U32(control.exStyle);
    out.U32(control.style);
  } else {
    out.U32(control.style);
    out.U32(control.exStyle);
  }
  out.I16(control.x);
  out.I16(control.y);
  out.I16(control.cx);
  out.I16(control.cy);
  if (extended) {
    out.U32(control.id);
  } else {
    out.U16(static_cast<uint16_t>(control.id));
  }
  out.Name(control.className);
  out.Name(control.title);
  out.U16(0);  // no creation data
}

}  // namespace

std::vector<uint8_t> WriteDialogTemplate(const DialogResource& dialog) {
  TemplateBytes out;
  if (dialog.extended) {
    out.U16(1);       // the version of the extended form
    out.U16(0xFFFF);  // its signature
    out.U32(dialog.helpId);
    out.U32(dialog.exStyle);
    out.U32(dialog.style);
  } else {
    out.U32(dialog.style);
    out.U32(dialog.exStyle);
  }
  out.U16(static_cast<uint16_t>(dialog.controls.size()));
  out.I16(dialog.x);
  out.I16(dialog.y);
  out.I16(dialog.cx);
  out.I16(dialog.cy);
  out.Name(dialog.menu);
  out.Name(dialog.className);
  out.Text(dialog.caption);
  if (dialog.style & DS_SETFONT) {
    out.U16(dialog.pointSize);
    if (dialog.extended) {
      out.U16(dialog.weight);
      out.U8(dialog.italic);
      out.U8(dialog.charset);
    }
    out.Text(dialog.faceName);
  }
  for (const DialogControl& control : dialog.controls) WriteControl(out, control, dialog.extended);
  return out.Take();
}

}  // namespace krc
