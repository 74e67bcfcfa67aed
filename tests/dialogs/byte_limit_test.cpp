// Text boxes stored in fixed-length record fields take what the field holds in bytes of UTF-8:
// typing stops there (a name box of 25 bytes takes eight whole Chinese characters, not a ninth
// that the record would cut in half), and text pasted or set is cut on a character boundary with
// a notice.
#include "macro/ui/byte_limit.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>
#include <vector>

#include "macro/ui/modal.h"

namespace arvena::testing {
namespace {

const QString kHan = QString::fromUtf8("\xe4\xbc\x9a");       // three bytes
const QString kFace = QString::fromUtf8("\xf0\x9f\x98\x80");  // four bytes, two UTF-16 units
const QString kAccent = QString::fromUtf8("\xc3\xa9");        // two bytes

QString repeated(const QString& s, int n) {
  QString out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Types the text into the box one character at a time, as keys that carry the character.
void type(QLineEdit& edit, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
    QCoreApplication::sendEvent(&edit, &press);
    i += n - 1;
  }
}

struct TypingCase {
  const char* name;
  QString typed;
  int limit;
  QString kept;
  bool notice;  // whether the box says that something was left out
};

class ByteLimit : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ui::EnsureApplication()); }
};

TEST_F(ByteLimit, TypingStopsAtTheFieldsLengthInBytes) {
  const std::vector<TypingCase> cases = {
      {"ascii fits", repeated("a", 25), 25, repeated("a", 25), false},
      // A key typed at the limit just does not go in: no notice.
      {"ascii too long", repeated("a", 30), 25, repeated("a", 25), false},
      {"three-byte characters", repeated(kHan, 25), 25, repeated(kHan, 8), false},
      {"two-byte characters", repeated(kAccent, 13), 25, repeated(kAccent, 12), false},
      {"mixed", "ab" + repeated(kHan, 10), 9, "ab" + repeated(kHan, 2), false},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    QLineEdit edit;
    ui::LimitToBytes(&edit, c.limit);
    type(edit, c.typed);
    EXPECT_EQ(edit.text(), c.kept);
    EXPECT_LE(edit.text().toUtf8().size(), c.limit);
    EXPECT_EQ(!edit.toolTip().isEmpty(), c.notice);
  }
}

TEST_F(ByteLimit, PastedTextIsCutOnACharacterBoundaryAndSaysSo) {
  const std::vector<TypingCase> cases = {
      {"paste into an empty box", repeated(kHan, 30), 25, repeated(kHan, 8), true},
      // A character of two UTF-16 units is never split: 4 + 4 bytes fit in 9, the third does not.
      {"four-byte characters", repeated(kFace, 3), 9, repeated(kFace, 2), true},
      {"paste that fits", repeated(kHan, 3), 9, repeated(kHan, 3), false},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    QLineEdit edit;
    ui::LimitToBytes(&edit, c.limit);
    edit.insert(c.typed);  // what a paste does
    EXPECT_EQ(edit.text(), c.kept);
    EXPECT_EQ(!edit.toolTip().isEmpty(), c.notice);
  }
  // Pasted between two parts of a full box: only what fits of the pasted text goes in, the text
  // around it stays.
  QLineEdit edit;
  ui::LimitToBytes(&edit, 10);
  edit.insert("abcdef");
  edit.setCursorPosition(3);
  edit.insert(repeated(kHan, 3));
  EXPECT_EQ(edit.text(), "abc" + kHan + "def");
  EXPECT_EQ(edit.cursorPosition(), 4);
}

TEST_F(ByteLimit, ANameChosenFromALongerListIsCut) {
  QComboBox box;
  box.setEditable(true);
  box.addItem("Office");
  box.addItem(repeated(kHan, 12));
  ui::LimitToBytes(box.lineEdit(), 25);
  box.setCurrentIndex(1);
  EXPECT_EQ(box.lineEdit()->text(), repeated(kHan, 8));
  EXPECT_FALSE(box.lineEdit()->toolTip().isEmpty());
}

TEST_F(ByteLimit, TextFromElsewhereIsFittedWithACharacterBoundary) {
  struct Case {
    std::string text;
    int limit;
    std::string kept;
    bool cut;
  };
  const std::string han = kHan.toStdString();
  for (const Case& c :
       {Case{"Office", 25, "Office", false}, Case{han + han + han, 8, han + han, true},
        Case{"abc", 0, "", true}, Case{"", 5, "", false}}) {
    bool cut = false;
    EXPECT_EQ(ui::FitToBytes(c.text, c.limit, cut), c.kept);
    EXPECT_EQ(cut, c.cut);
  }
}

}  // namespace
}  // namespace arvena::testing
