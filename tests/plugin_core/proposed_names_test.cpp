/*
 * Tests a list of names kept one per line in a text file: decoding, looking up without regard to
 * case, moving a name to the top, and saving. The parsed list drops empty lines and trailing
 * blanks, and whatever is written must read back as the same list.
 */
#include "macro/host/proposed_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core_test_support.h"

namespace arvena {
namespace {

using testing::readFile;
using testing::writeFile;

class Names : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart. The file is removed first, so a test starts
    // without one.
    path_ = (std::filesystem::temp_directory_path() /
             ("arvena-names-" + std::to_string(::getpid()) + ".names"))
                .string();
    std::filesystem::remove(path_);
  }
  void TearDown() override { std::filesystem::remove(path_); }
  std::string path_;
};

TEST_F(Names, MissingFileLeavesTheListEmpty) {
  ProposedNames names;
  EXPECT_FALSE(names.load(path_));
  EXPECT_TRUE(names.names().empty());
}

TEST_F(Names, FilesOfOlderEditorsAreDecoded) {
  // The UTF-16 text is full of NUL bytes and needs its length given: 2 bytes of mark and 11
  // characters of 2 bytes make 24.
  const std::pair<const char*, std::string> cases[] = {
      {"Windows Western",
       "B\xFCro\r\nK\xFC"
       "che\r\n"},
      {"UTF-16 with mark", std::string("\xFF\xFE"
                                       "B\0\xFC\0r\0o\0\r\0\n\0K\0\xFC\0"
                                       "c\0h\0e\0",
                                       24)},
      {"UTF-8 with mark",
       "\xEF\xBB\xBF"
       "B\xC3\xBCro\nK\xC3\xBC"
       "che"}};
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    writeFile(path_, bytes);
    ProposedNames names;
    ASSERT_TRUE(names.load(path_));
    EXPECT_EQ(names.names(), (std::vector<std::string>{"Büro", "Küche"}));
  }
}

// What is read writes back and reads as the same list; a zero-width no-break space at the start
// of a name would read as a byte-order mark once written, so it is not kept.
TEST_F(Names, TheListReadsBackAsWritten) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"\xFE\xFF\xFE\xFF", {}},  // UTF-16 with its mark, then the same character as text
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "Lobby\n",
       {"Lobby"}},
      {"Office\n\xEF\xBB\xBF"
       "Store \r\n\n  Hall",
       {"Office", "Store", "  Hall"}},
  };
  for (const auto& [bytes, expected] : cases) {
    ProposedNames names;
    names.parse(bytes);
    EXPECT_EQ(names.names(), expected);
    ProposedNames again;
    // Text made from the parsed list is parsed again. A character dropped the second time but kept
    // the first would make the two lists differ.
    again.parse(names.text());
    EXPECT_EQ(again.names(), names.names());
  }
}

TEST_F(Names, LoadFindMoveAndSave) {
  writeFile(path_, "Office\r\n\r\nKitchen  \nStorage");
  ProposedNames names;
  ASSERT_TRUE(names.load(path_));
  // The empty line is skipped, the blanks after "Kitchen" are cut, and the last name counts
  // although no line break follows it.
  EXPECT_EQ(names.names(), (std::vector<std::string>{"Office", "Kitchen", "Storage"}));
  EXPECT_EQ(names.find("KITCHEN"), 1u);
  EXPECT_FALSE(names.find("Lobby"));
  EXPECT_TRUE(names.moveToTop("storage"));
  // The moved name takes the spelling it was asked for with, here in lower case.
  EXPECT_EQ(names.names(), (std::vector<std::string>{"storage", "Office", "Kitchen"}));
  EXPECT_FALSE(names.moveToTop("STORAGE"));  // already first: only its case changes
  EXPECT_EQ(names.names().front(), "STORAGE");
  // An unknown name is put at the top, which makes four of three.
  EXPECT_TRUE(names.moveToTop("Lobby"));
  EXPECT_EQ(names.names().size(), 4u);
  ASSERT_TRUE(names.save(path_));
  // Saved with LF after each name, although the file read had CR LF in places.
  EXPECT_EQ(readFile(path_), "Lobby\nSTORAGE\nOffice\nKitchen\n");
  ProposedNames again;
  ASSERT_TRUE(again.load(path_));
  EXPECT_EQ(again.names(), names.names());
}

}  // namespace
}  // namespace arvena
