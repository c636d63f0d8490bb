/*
 * Loads small documents from disk and checks both the tree that comes out and the reason given
 * when there is none. Each test gets a directory of its own, into which the fixture writes the
 * text, and the document is then loaded from that path. Nodes are walked by first child and next
 * sibling, and the end of a walk is a node that is not valid.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/xml/xml.h"

namespace arbolux {
namespace {

class XmlTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it made over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/arbolux-xml-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string write(const std::string& text) {
    const std::string path = dir_ + "/doc.xml";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the path is returned. Each call overwrites the same doc.xml.
    std::ofstream(path) << text;
    return path;
  }
  std::string dir_;
};

TEST_F(XmlTest, WalksChildrenWithTypesNamesAndTexts) {
  XmlDocument doc;
  std::string error;
  ASSERT_TRUE(doc.load(write("<?xml version=\"1.0\"?>\n<root>\n  <a>12</a>\n  <!-- note -->\n"
                             "  <b><c>x</c>y<![CDATA[z]]></b>\n  <empty/>\n</root>\n"),
                       &error))
      << error;
  XmlNode root = doc.documentElement();
  ASSERT_TRUE(root.valid());
  EXPECT_EQ(root.name(), "root");

  XmlNode a = root.firstChild();
  EXPECT_EQ(a.type(), XmlNodeType::Element);
  EXPECT_EQ(a.name(), "a");
  EXPECT_EQ(a.firstChild().type(), XmlNodeType::Text);
  EXPECT_EQ(a.firstChild().text(), "12");

  XmlNode comment = a.nextSibling();  // white space between elements is no node
  EXPECT_EQ(comment.type(), XmlNodeType::Comment);
  EXPECT_EQ(comment.text(), " note ");

  XmlNode b = comment.nextSibling();
  EXPECT_EQ(b.name(), "b");
  EXPECT_EQ(b.text(), "xyz");  // an element's text is all of its character data
  // The children of b are the element c, the text y and the CDATA section, in that order.
  EXPECT_EQ(b.firstChild().nextSibling().nextSibling().type(), XmlNodeType::CData);

  XmlNode empty = b.nextSibling();
  EXPECT_EQ(empty.name(), "empty");
  EXPECT_FALSE(empty.firstChild().valid());
  // A node that is not valid can still be asked for its type.
  EXPECT_EQ(empty.firstChild().type(), XmlNodeType::None);
  EXPECT_FALSE(empty.nextSibling().valid());
}

TEST_F(XmlTest, MissingUnreadableOrIllFormedFilesFailWithAReason) {
  struct Case {
    const char* name;
    std::string text;  // empty: no file is written
  };
  const Case cases[] = {
      {"unclosed element", "<root><a>1</root>"},
      {"two document elements", "<a/><b/>"},
      {"no document element", "<?xml version=\"1.0\"?>"},
      {"empty file", " "},
      {"text outside", "<a/>junk"},
  };
  for (const Case& c : cases) {
    XmlDocument doc;
    std::string error;
    EXPECT_FALSE(doc.load(write(c.text), &error)) << c.name;
    EXPECT_NE(error.find("doc.xml: "), std::string::npos) << c.name << ": " << error;
    // "/doc.xml" has 8 characters and ": " has 2, so anything longer than the directory plus 10
    // holds a reason after the path.
    EXPECT_GT(error.size(), dir_.size() + 10) << c.name;
    EXPECT_FALSE(doc.documentElement().valid()) << c.name;
  }
  XmlDocument doc;
  std::string error;
  EXPECT_FALSE(doc.load(dir_ + "/missing.xml", &error));
  EXPECT_NE(error.find("missing.xml"), std::string::npos) << error;
  EXPECT_FALSE(doc.load(dir_, &error)) << "a directory is no document";
  if (geteuid() != 0) {  // root reads every file
    // The text is well formed, so only the missing read permission can make the load fail.
    const std::string locked = write("<a/>");
    chmod(locked.c_str(), 0);
    EXPECT_FALSE(doc.load(locked, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace arbolux
