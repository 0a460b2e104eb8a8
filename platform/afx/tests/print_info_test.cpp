// The record of a printing job: the pages it offers and the pages it prints.
#include "platform/afx/print_info.h"

#include <gtest/gtest.h>

namespace KORVANE_FILE_NAMESPACE {

TEST(PrintInfo, PrintsEveryPageUnlessTheDialogChoseARange) {
  CPrintInfo info;
  EXPECT_EQ(info.GetMinPage(), 1u);
  EXPECT_EQ(info.GetMaxPage(), 65535u);
  EXPECT_EQ(info.m_nCurPage, 1u);
  EXPECT_TRUE(info.m_bContinuePrinting);
  EXPECT_FALSE(info.m_bPreview);

  // Without PD_PAGENUMS the range follows the minimum and maximum page; with it, the dialog's two
  // page fields count.
  info.SetMaxPage(4);
  EXPECT_EQ(info.GetFromPage(), 1u) << "all pages";
  EXPECT_EQ(info.GetToPage(), 4u);

  info.m_pPD->m_pd.Flags |= PD_PAGENUMS;
  info.m_pPD->m_pd.nFromPage = 2;
  info.m_pPD->m_pd.nToPage = 3;
  EXPECT_EQ(info.GetFromPage(), 2u) << "the chosen range";
  EXPECT_EQ(info.GetToPage(), 3u);
}

TEST(PrintInfo, OwnsTheDialogAViewPutsInItsPlace) {
  CPrintInfo info;
  // The info deletes whatever dialog it holds at its end, so the old one must be freed here and
  // the new one must come from new.
  delete info.m_pPD;
  info.m_pPD = new CPrintDialog(FALSE, PD_ALLPAGES);
  info.SetMinPage(2);
  EXPECT_EQ(info.GetFromPage(), 2u);
}

}  // namespace
