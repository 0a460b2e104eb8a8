// The formula grammar: precedence climbing over the operand stack, the
// operators' trees and the conversions of the typed parses.
#include <algorithm>
#include <memory>

#include "axl/functions/blob_functions.h"
#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/point_set_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/string_list_functions.h"
#include "axl/functions/variant_functions.h"
#include "axl/functions/vertex_functions.h"
#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/formula/formula_text.h"
#include "resources/korbenchres/resource.h"

using korvane::studio::formula::NestingGuard;

namespace formula_grammar_rules {

// A higher number binds tighter; the comparisons fill the levels from 5 to 10. In 1 + 2 * 3 the
// right side of the sum is parsed at 11, takes in the product at 14 and gives 1 + 6 = 7.
constexpr int kPrecedenceOr = 3;
constexpr int kPrecedenceAnd = 4;
constexpr int kPrecedenceAdd = 11;
constexpr int kPrecedenceMultiply = 14;
constexpr int kPrecedencePower = 16;
constexpr int kPrecedenceNegate = 18;
constexpr int kPrecedenceNot = 19;

// The precedence of a binary or postfix operator token, or 0.
int BinaryPrecedence(KeFormulaToken token) {
  switch (token) {
    case TokenOr: return kPrecedenceOr;
    case TokenAnd: return kPrecedenceAnd;
    case TokenNotEqual: return 5;
    case TokenEqual: return 6;
    case TokenGreaterEqual: return 7;
    case TokenGreater: return 8;
    case TokenLessEqual: return 9;
    case TokenLess: return 10;
    case TokenPlus: case TokenMinus: return kPrecedenceAdd;
    // Percent shares the level of the product, above the sum, so 10 + 50% is 10 + 0.5.
    case TokenMultiply: case TokenDivide: case TokenPercent: return kPrecedenceMultiply;
    case TokenPower: return kPrecedencePower;
    default: return 0;
  }
}

int RelationalOperation(KeFormulaToken token) {
  switch (token) {
    case TokenLess: return LT;
    case TokenGreater: return GT;
    case TokenLessEqual: return LE;
    case TokenGreaterEqual: return GE;
    case TokenEqual: return EQ;
    case TokenNotEqual: return NE;
    default: return -1;
  }
}

bool IsNumberLiteral(KeFormulaToken token) {
  return token == TokenNumber || token == TokenBinaryNumber || token == TokenOctalNumber ||
         token == TokenHexNumber;
}

// The property type a tree yields: -1 for a variant.
int ResultType(const KcFunction* function) {
  switch (function->GetDataType()) {
    case KcFunction::NumericFunction: return PropertyNumber;
    case KcFunction::StringFunction: return PropertyText;
    case KcFunction::BooleanFunction: return PropertyBoolean;
    case KcFunction::PointFunction: return PropertyPoint;
    case KcFunction::PointsFunction: return PropertyPointList;
    case KcFunction::BlobFunction: return PropertyBinary;
    case KcFunction::PointsSetFunction: return PropertyPointSets;
    case KcFunction::StringsFunction: return PropertyStringList;
    default: return -1;
  }
}

// The cast is unchecked: use it when ResultType has shown the tree's family, or on the null of a
// failed parse.
template <class Family>
Family* As(KcFunction* function) {
  return static_cast<Family*>(function);
}

KcXftn* AsVariant(KcFunction* function) { return static_cast<KcXftn*>(function); }

}  // namespace formula_grammar_rules

using namespace formula_grammar_rules;

// Returns a tree that the caller owns, or null after a failure. Operands go on m_stack; for an
// operator above minPrecedence the left one is popped and ParseBinary reads the right one through
// a nested call. An operator at or below minPrecedence ends the call unread, and the enclosing
// call applies it. Equal levels therefore group from the left: 8 - 3 - 2 is (8 - 3) - 2 = 3. A
// failure can leave operands on m_stack, which must then be cleared down to the earlier count.
KcFunction* KcFunctionParser::ParseExpression(const CString& text, int& start, int& end,
                                              int minPrecedence, KePropertyType wanted) {
  // Operands pushed by this call lie above the base; one from an enclosing
  // call is never taken as a left operand here.
  const INT_PTR base = m_stack.GetCount();
  // Each operator that makes a node deepens the left operand by one level;
  // the chain's levels count until this call returns.
  struct ChainScope {
    int& chain;
    const int outer;
    // Runs on every way out, error returns included, so that the next argument starts from its
    // caller's level and not from the depth of this chain.
    ~ChainScope() { chain = outer; }
  } chainScope{m_chain, m_chain};
  // True for the first token alone, where an operand must stand. A right operand is read by a
  // nested call, which starts with true again.
  bool operand = true;
  for (;;) {
    int tokenStart = start;
    int tokenEnd = start;
    const KeFormulaToken token = NextToken(text, tokenStart, tokenEnd, operand);
    operand = false;
    if (token == TokenEnd) {
      start = tokenStart;
      end = tokenEnd;
      break;
    }
    // The closing token stays unread, since start is not moved; ParseArguments reads it and checks
    // that it is the one it needs.
    if (token == TokenCloseParen || token == TokenCloseBracket || token == TokenCloseBrace ||
        token == TokenListSeparator)
      break;

    switch (token) {
      case TokenNumber:
        if (!PushDecimalLiteral(text.Mid(tokenStart, tokenEnd - tokenStart))) return nullptr;
        break;
      case TokenBinaryNumber: case TokenOctalNumber: case TokenHexNumber: {
        const int base2 = token == TokenBinaryNumber ? 2 : token == TokenOctalNumber ? 8 : 16;
        if (!PushIntegerLiteral(text.Mid(tokenStart, tokenEnd - tokenStart), base2)) return nullptr;
        break;
      }
      case TokenString:
        PushStringLiteral(text.Mid(tokenStart + 1, tokenEnd - tokenStart - 2), wanted);
        break;
      case TokenTrue: case TokenFalse:
        PushBoolean(token == TokenTrue);
        break;
      case TokenIdentifier: {
        const CString name = text.Mid(tokenStart, tokenEnd - tokenStart);
        start = tokenEnd;
        KcFunction* function = ParseName(text, start, end, name, wanted);
        if (function == nullptr) return nullptr;
        Push(function);
        continue;
      }
      case TokenOpenParen: {
        // Counts this parenthesis until the block is left. The check comes before the recursion,
        // so input nested too deeply ends in a reported error and not in ever deeper calls.
        NestingGuard guard(m_nesting, kMaxNesting);
        m_deepest = std::max(m_deepest, m_nesting + m_chain);
        if (guard.TooDeep()) {
          ReportErrorId(IDS_FORMULA_TOO_DEEP);
          return nullptr;
        }
        KcFncSignature signature;
        // Inside parentheses a wanted text is parsed as a number. In (1 + 2) + 3 wanted as text, a
        // text left operand would make the plus join 3 and 3 into 33; the number gives 6, which
        // the enclosing ParseTyped then converts.
        signature.m_types.Add(wanted == PropertyText ? PropertyNumber : wanted);
        start = tokenEnd;
        KcFunctionDLP args;
        if (!ParseArguments(text, start, end, signature, args, TokenCloseParen)) {
          args.DeleteAll();
          return nullptr;
        }
        Push(args.RemoveHead());
        continue;
      }
      case TokenNegate: case TokenNot: {
        const bool negate = token == TokenNegate;
        const int precedence = negate ? kPrecedenceNegate : kPrecedenceNot;
        if (precedence <= minPrecedence) goto stop;
        NestingGuard guard(m_nesting, kMaxNesting);
        m_deepest = std::max(m_deepest, m_nesting + m_chain);
        if (guard.TooDeep()) {
          ReportErrorId(IDS_FORMULA_TOO_DEEP);
          return nullptr;
        }
        start = tokenEnd;
        if (negate) {
          // The operand is parsed at the sign's own level, 18, which is above power at 16, so
          // minus 2 to the power 2 is (-2)^2 = 4.
          KcNftn* number = ParseNumber(text, start, end, precedence);
          if (number == nullptr) return nullptr;
          Push(new KcNftnUnaryOp(KcNftnUnaryOp::Minus, number));
        } else {
          KcBftn* flag = ParseBoolean(text, start, end, precedence);
          if (flag == nullptr) return nullptr;
          Push(new KcBftnNegateOp(flag));
        }
        continue;
      }
      default: {
        const int precedence = BinaryPrecedence(token);
        if (precedence == 0) {
          ReportErrorId(IDS_FORMULA_NOT_VALID);
          return nullptr;
        }
        if (precedence <= minPrecedence) goto stop;
        if (m_stack.GetCount() <= base) {
          ReportErrorId(IDS_FORMULA_NOT_VALID);
          return nullptr;
        }
        start = tokenEnd;
        // ParseBinary owns the left tree from here on, whether it succeeds or not. The pointer is
        // kept for the comparison below and must not be read through.
        KcFunction* left = Pop();
        KcFunction* result = ParseBinary(text, start, end, token, precedence, left);
        if (result == nullptr) return nullptr;
        Push(result);
        // A folded constant stays one node, and a chain of number operations
        // (a sum or product of many terms) is walked with a loop wherever a
        // tree is: only the other operators deepen the tree.
        const bool numberChain = result->GetDataType() == KcFunction::NumericFunction &&
                                 static_cast<const KcNftn*>(result)->GetType() == KcNftn::BinaryOp;
        if (result != left && !numberChain) {
          ++m_chain;
          m_deepest = std::max(m_deepest, m_nesting + m_chain);
          // The limit covers nesting and chain together. The result is already on m_stack at this
          // failure, so clearing the stack is what frees it.
          if (m_nesting + m_chain > kMaxParseDepth) {
            ReportErrorId(IDS_FORMULA_TOO_DEEP);
            return nullptr;
          }
        }
        continue;
      }
    }
    // Literals end up here. The other operand and operator branches have moved start already and
    // use continue, because this step would set it back to the end of their first token.
    start = tokenEnd;
    end = tokenEnd;
  }
stop:
  // Nothing was pushed, as with an empty pair of parentheses or an operator that lacks its right
  // operand.
  if (m_stack.GetCount() <= base) {
    ReportErrorId(IDS_FORMULA_NOT_VALID);
    return nullptr;
  }
  return Pop();
}

// The type of the left operand decides the operation, and the right one is parsed and converted to
// suit. start must already lie behind the operator. The tree passed in is always consumed: it
// becomes part of the result or is freed by the unique_ptr on an error.
KcFunction* KcFunctionParser::ParseBinary(const CString& text, int& start, int& end, KeFormulaToken token,
                                          int precedence, KcFunction* leftTree) {
  std::unique_ptr<KcFunction> left(leftTree);
  const auto notValid = [this]() -> KcFunction* {
    ReportErrorId(IDS_FORMULA_NOT_VALID);
    return nullptr;
  };
  const int relational = RelationalOperation(token);
  if (relational >= 0) return ParseRelational(text, start, end, relational, precedence, left.release());

  if (token == TokenOr || token == TokenAnd) {
    // release runs before reset, so the wrapper owns the old tree and reset finds nothing to
    // delete. A text on the left gets no conversion and is refused.
    if (ResultType(left.get()) == PropertyNumber) left.reset(new KcBftnNumToBool(As<KcNftn>(left.release())));
    else if (ResultType(left.get()) == -1) left.reset(new KcBftnVariantToBool(AsVariant(left.release())));
    if (ResultType(left.get()) != PropertyBoolean) return notValid();
    KcBftn* right = ParseBoolean(text, start, end, precedence);
    if (right == nullptr) return nullptr;
    return new KcBftnLogicalOp(token == TokenOr ? KcBftnLogicalOp::OR : KcBftnLogicalOp::AND,
                               As<KcBftn>(left.release()), right);
  }

  if (token == TokenPlus) {
    // A variant has no fixed type, so the right operand decides between joining texts and adding
    // numbers.
    if (ResultType(left.get()) == -1) {
      if (VariantIsString(text, start, precedence, false, -1))
        left.reset(new KcSftnVariantToStr(AsVariant(left.release())));
      else
        left.reset(new KcNftnVariantToNum(AsVariant(left.release())));
    }
    const int type = ResultType(left.get());
    // The left side settles the meaning: "a" + 1 + 2 joins three pieces from the left and never
    // adds 1 and 2, while 1 + "2" converts the text to a number and adds.
    if (type == PropertyText) {
      KcSftn* right = ParseString(text, start, end, kPrecedenceAdd);
      if (right == nullptr) return nullptr;
      auto* leftText = dynamic_cast<KcSftnConstant*>(left.get());
      auto* rightText = dynamic_cast<KcSftnConstant*>(right);
      // Two constants merge into the left node, so a row of literals stays one node. Returning the
      // left tree itself tells ParseExpression that the tree did not deepen.
      if (leftText != nullptr && rightText != nullptr) {
        leftText->AppendConstantValue(rightText->GetConstantValue());
        delete right;
        return left.release();
      }
      return new KcSftnConcatenate(As<KcSftn>(left.release()), right);
    }
    if (type != PropertyNumber) return notValid();
    KcNftn* right = ParseNumber(text, start, end, kPrecedenceAdd);
    if (right == nullptr) return nullptr;
    return new KcNftnBinaryOp(KcNftnBinaryOp::Add, As<KcNftn>(left.release()), right);
  }

  // A variant is wrapped as a number, and a number that had been turned into text goes back to the
  // number. UnwrapNumber hands over a separate tree, so reset can free the old one. A plain number
  // gives false and stays as it is.
  KcNftn* unwrapped = nullptr;
  if (UnwrapNumber(left.get(), unwrapped)) left.reset(unwrapped);
  if (ResultType(left.get()) != PropertyNumber) return notValid();
  // Percent reads nothing to its right. A constant 50 becomes 0.5 in place; any other number
  // becomes a division by 100.
  if (token == TokenPercent) {
    if (auto* constant = dynamic_cast<KcNftnConstant*>(left.get())) {
      constant->SetValue(constant->GetValue() * 0.01);
      return left.release();
    }
    return new KcNftnBinaryOp(KcNftnBinaryOp::Divide, As<KcNftn>(left.release()), new KcNftnConstant(100.0));
  }
  KcNftnBinaryOp::KeBinaryOp op = KcNftnBinaryOp::Power;
  switch (token) {
    case TokenMinus: op = KcNftnBinaryOp::Subtract; break;
    case TokenMultiply: op = KcNftnBinaryOp::Multiply; break;
    case TokenDivide: op = KcNftnBinaryOp::Divide; break;
    default: break;
  }
  // Parsing at the operator's own level makes power group from the left too: 2, 3 and 2 give
  // (2^3)^2 = 64, not 512.
  KcNftn* right = ParseNumber(text, start, end, precedence);
  if (right == nullptr) return nullptr;
  return new KcNftnBinaryOp(op, As<KcNftn>(left.release()), right);
}

// The left type picks the comparison and the right operand is converted to it, so a number on the
// left compares as numbers even against a text. leftTree is consumed on every path.
KcFunction* KcFunctionParser::ParseRelational(const CString& text, int& start, int& end, int op,
                                              int precedence, KcFunction* leftTree) {
  std::unique_ptr<KcFunction> left(leftTree);
  if (ResultType(left.get()) == -1) {
    if (VariantIsString(text, start, precedence, true, op))
      left.reset(new KcSftnVariantToStr(AsVariant(left.release())));
    else
      left.reset(new KcNftnVariantToNum(AsVariant(left.release())));
  }
  const auto relOp = static_cast<KeRelOp>(op);
  switch (ResultType(left.get())) {
    case PropertyStringList:
      // A string list is compared through its text form.
      left.reset(new KcSftnStringListToStr(As<KcLftn>(left.release())));
      [[fallthrough]];
    case PropertyText: {
      KcSftn* right = ParseString(text, start, end, precedence);
      if (right == nullptr) return nullptr;
      return new KcBftnStringRelationalOp(relOp, As<KcSftn>(left.release()), right);
    }
    case PropertyNumber: {
      KcNftn* right = ParseNumber(text, start, end, precedence);
      if (right == nullptr) return nullptr;
      return new KcBftnRelationalOp(relOp, As<KcNftn>(left.release()), right);
    }
    // Booleans, points, point lists, point sets and binary data cannot stand on the left of a
    // comparison. 1 < 2 < 3 fails for this reason: the left side of its second operator is a
    // boolean.
    default:
      ReportErrorId(IDS_FORMULA_NOT_VALID);
      return nullptr;
  }
}

// Decides whether a variant left operand is treated as text, going by what stands to its right.
// The first token settles the plain cases; otherwise the right operand is parsed to learn its
// type. start comes by value, so the caller's position does not move and the real parse reads the
// same text again.
bool KcFunctionParser::VariantIsString(const CString& text, int start, int precedence, bool relational,
                                       int op) {
  int tokenStart = start;
  int tokenEnd = start;
  const KeFormulaToken next = NextToken(text, tokenStart, tokenEnd, true);
  if (next == TokenNot || next == TokenNegate || next == TokenTrue || next == TokenFalse ||
      IsNumberLiteral(next))
    return false;
  if (next == TokenString) return true;
  // A trial parse of the right operand, silent and thrown away.
  const INT_PTR base = m_stack.GetCount();
  KcFunctionParserSite* site = m_site;
  m_site = nullptr;
  int trialStart = start;
  int trialEnd = start;
  std::unique_ptr<KcFunction> trial(ParseExpression(text, trialStart, trialEnd, precedence, PropertyNumber));
  // The site must be back before the real parse, or its errors would go unreported. A failed trial
  // can leave operands on m_stack, so they are deleted down to the base.
  m_site = site;
  while (m_stack.GetCount() > base) delete Pop();
  const int type = trial != nullptr ? ResultType(trial.get()) : 0;
  if (type == PropertyNumber) return false;
  if (type == PropertyText) return true;
  // Reached when the right side is a variant too, is of another type or failed to parse. Two
  // variants compare as text for equal and not equal, but as numbers for less or greater, and a
  // plus adds them.
  return relational && (op == EQ || op == NE);
}

// Takes over the tree and returns it unchanged or wrapped in a conversion, or frees it and returns
// null. A null passes through without a second report, so ParseTyped can hand over the parse
// result directly.
KcFunction* KcFunctionParser::ConvertTo(KcFunction* function, KePropertyType type) {
  if (function == nullptr) return nullptr;
  std::unique_ptr<KcFunction> tree(function);
  const int have = ResultType(tree.get());
  if (have == type) return tree.release();
  CString name;
  // A typed tree that is a lookup of a name is swapped for a variant lookup of that name, so the
  // conversion starts from a variant and not from the type the lookup was first given. operand
  // must be taken after the swap, which frees the old tree.
  if (IsLookupFunction(tree.get(), &name)) tree.reset(new KcXftnLookup(name));
  KcFunction* converted = nullptr;
  KcFunction* operand = tree.get();
  switch (type) {
    case PropertyNumber:
      switch (ResultType(operand)) {
        case -1: converted = new KcNftnVariantToNum(AsVariant(operand)); break;
        case PropertyText: converted = new KcNftnStrToNum(As<KcSftn>(operand)); break;
        case PropertyBoolean: converted = new KcNftnBoolToNum(As<KcBftn>(operand)); break;
        default: break;
      }
      break;
    case PropertyText:
      switch (ResultType(operand)) {
        case -1: converted = new KcSftnVariantToStr(AsVariant(operand)); break;
        case PropertyNumber: converted = new KcSftnNumToStr(As<KcNftn>(operand)); break;
        case PropertyBoolean: converted = new KcSftnBoolToStr(As<KcBftn>(operand)); break;
        case PropertyPoint: converted = new KcSftnPntToStr(As<KcPftn>(operand)); break;
        case PropertyPointList: converted = new KcSftnPntsToStr(As<KcVftn>(operand)); break;
        case PropertyPointSets: converted = new KcSftnPolySetToStr(As<KcMftn>(operand)); break;
        case PropertyStringList: converted = new KcSftnStringListToStr(As<KcLftn>(operand)); break;
        default: break;
      }
      break;
    case PropertyBoolean:
      // Variants and numbers are the two kinds that become booleans; a text is reported as the
      // wrong type.
      switch (ResultType(operand)) {
        case -1: converted = new KcBftnVariantToBool(AsVariant(operand)); break;
        case PropertyNumber: converted = new KcBftnNumToBool(As<KcNftn>(operand)); break;
        default: break;
      }
      break;
    case PropertyPoint:
      switch (ResultType(operand)) {
        case -1: converted = new KcPftnVariantToPoint(AsVariant(operand)); break;
        case PropertyText: converted = new KcPftnSPoint(As<KcSftn>(operand)); break;
        default: break;
      }
      break;
    case PropertyPointList:
      switch (ResultType(operand)) {
        case -1: converted = new KcVftnVariantToVector(AsVariant(operand)); break;
        case PropertyText: converted = new KcVftnSPoly(As<KcSftn>(operand)); break;
        default: break;
      }
      break;
    case PropertyPointSets:
      switch (ResultType(operand)) {
        case -1: converted = new KcMftnVariant(AsVariant(operand)); break;
        case PropertyText: converted = new KcMftnSPolySet(As<KcSftn>(operand)); break;
        // A single point list becomes a set holding that one list.
        case PropertyPointList: {
          auto* list = new KcVftnDLP;
          list->AddTail(As<KcVftn>(operand));
          converted = new KcMftnPolySet(list);
          break;
        }
        default: break;
      }
      break;
    case PropertyStringList:
      if (ResultType(operand) == -1) converted = new KcLftnVariant(AsVariant(operand));
      break;
    default:
      break;
  }
  if (converted == nullptr) {
    ReportErrorId(IDS_FORMULA_WRONG_TYPE);
    return nullptr;
  }
  // The wrapper owns the operand now; without release, tree would delete it as well. On the
  // failure path above, tree still owns the operand and frees it.
  tree.release();
  return converted;
}

// The type goes in twice: ParseExpression passes it on as a hint for names and string literals,
// and ConvertTo then enforces it. A tree returned from here therefore has the type asked for.
KcFunction* KcFunctionParser::ParseTyped(const CString& text, int& start, int& end, int minPrecedence,
                                         KePropertyType type) {
  switch (type) {
    case PropertyNumber: case PropertyText: case PropertyBoolean: case PropertyPoint:
    case PropertyPointList: case PropertyPointSets: case PropertyStringList:
      return ConvertTo(ParseExpression(text, start, end, minPrecedence, type), type);
    case PropertyBinary: {
      // Nothing converts into binary data.
      std::unique_ptr<KcFunction> tree(ParseExpression(text, start, end, minPrecedence, type));
      if (tree == nullptr) return nullptr;
      if (ResultType(tree.get()) == PropertyBinary) return tree.release();
      ReportErrorId(IDS_FORMULA_WRONG_TYPE);
      return nullptr;
    }
    default:
      return nullptr;
  }
}

// The cast in this and the following wrappers holds because ParseTyped returns null or a tree of
// the type asked for. Callers must test for null.
KcNftn* KcFunctionParser::ParseNumber(const CString& text, int& start, int& end, int minPrecedence) {
  return As<KcNftn>(ParseTyped(text, start, end, minPrecedence, PropertyNumber));
}
KcSftn* KcFunctionParser::ParseString(const CString& text, int& start, int& end, int minPrecedence) {
  return As<KcSftn>(ParseTyped(text, start, end, minPrecedence, PropertyText));
}
KcBftn* KcFunctionParser::ParseBoolean(const CString& text, int& start, int& end, int minPrecedence) {
  return As<KcBftn>(ParseTyped(text, start, end, minPrecedence, PropertyBoolean));
}
KcPftn* KcFunctionParser::ParsePoint(const CString& text, int& start, int& end, int minPrecedence) {
  return As<KcPftn>(ParseTyped(text, start, end, minPrecedence, PropertyPoint));
}
KcVftn* KcFunctionParser::ParseVertices(const CString& text, int& start, int& end, int minPrecedence) {
  return As<KcVftn>(ParseTyped(text, start, end, minPrecedence, PropertyPointList));
}
KcBlobFtn* KcFunctionParser::ParseBlob(const CString& text, int& start, int& end, int minPrecedence) {
  return As<KcBlobFtn>(ParseTyped(text, start, end, minPrecedence, PropertyBinary));
}
KcMftn* KcFunctionParser::ParseMultiPoly(const CString& text, int& start, int& end, int minPrecedence) {
  return As<KcMftn>(ParseTyped(text, start, end, minPrecedence, PropertyPointSets));
}
KcLftn* KcFunctionParser::ParseStringList(const CString& text, int& start, int& end, int minPrecedence) {
  return As<KcLftn>(ParseTyped(text, start, end, minPrecedence, PropertyStringList));
}

// Parses the arguments, consumes the terminator and adds the trees to args. On false, args keeps
// those already parsed and the caller has to delete them, as the parenthesis branch does with
// DeleteAll. An empty signature goes straight to the terminator check.
bool KcFunctionParser::ParseArguments(const CString& text, int& start, int& end,
                                      const KcFncSignature& signature, KcFunctionDLP& args,
                                      KeFormulaToken terminator) {
  const int listed = static_cast<int>(signature.m_types.GetSize());
  const auto nextIsSeparator = [&]() {
    int tokenStart = start;
    int tokenEnd = start;
    if (NextToken(text, tokenStart, tokenEnd, false) != TokenListSeparator) return false;
    start = tokenEnd;
    return true;
  };
  bool repeating = false;
  // For the arguments 1, 2, 3 with one listed type and m_repeatLast, index 0 uses the listed type.
  // The separator after it sets repeating, so indexes 1 and 2 use the last listed type again, and
  // the loop ends where no separator follows.
  for (int index = 0; index < listed || repeating; ++index) {
    const KePropertyType type = signature.m_types[index < listed ? index : listed - 1];
    // Level 1 lies below every operator, the lowest being 3, so an argument takes in a whole
    // expression up to a separator or closing token.
    KcFunction* argument = ParseTyped(text, start, end, 1, type);
    if (argument == nullptr) return false;
    args.AddTail(argument);
    const bool more = index + 1 < listed || signature.m_repeatLast;
    if (!more) break;
    if (nextIsSeparator()) {
      repeating = index + 1 >= listed;
      continue;
    }
    // Two listed types with a single argument given end here. Once all listed arguments are read,
    // a repeating list may stop after any of them.
    if (index + 1 < listed) {
      ReportErrorId(IDS_FORMULA_ARGUMENTS_MISSING);
      return false;
    }
    break;
  }
  int tokenStart = start;
  int tokenEnd = start;
  const KeFormulaToken last = NextToken(text, tokenStart, tokenEnd, false);
  if (last != terminator) {
    // A separator here means an argument too many, such as a third for two listed types. The end
    // of the text means the bracket was never closed.
    ReportErrorId(last == TokenEnd ? IDS_FORMULA_BRACKETS : IDS_FORMULA_UNEXPECTED_ARGUMENT);
    return false;
  }
  start = tokenEnd;
  end = tokenEnd;
  return true;
}

// A variant is already the form ConvertTo would swap to, and a binary tree is left as it is, so
// both answer false without asking for a name.
bool KcFunctionParser::IsLookupFunction(const KcFunction* function, CString* name) {
  if (function == nullptr) return false;
  switch (function->GetDataType()) {
    case KcFunction::VariantFunction:
    case KcFunction::BlobFunction:
      return false;
    default:
      break;
  }
  return function->GetLookupIdentifier(name);
}

// The function stays with its owner, and number receives a separate tree that the caller must own.
// When the result is false, number is untouched.
bool KcFunctionParser::UnwrapNumber(const KcFunction* function, KcNftn*& number) {
  if (function == nullptr) return false;
  if (function->GetDataType() == KcFunction::VariantFunction) {
    number = new KcNftnVariantToNum(static_cast<const KcXftn*>(function)->Clone());
    return true;
  }
  if (const auto* toText = dynamic_cast<const KcSftnNumToStr*>(function)) {
    if (toText->GetOperand() == nullptr) return false;
    number = toText->GetOperand()->Clone();
    return true;
  }
  return false;
}
