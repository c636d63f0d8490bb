/*
 * Checks how configuration text becomes settings: first the integer parser alone, then whole XML
 * files read through loadConfiguration. The file tests share a fixture that gives each test a
 * temporary directory, writes a small document there and returns the Settings filled from it.
 * Expected values show which elements count, which text inside them is read, and what remains when
 * nothing usable is found. The last test calls loadConfiguration directly, since the fixture's
 * loader expects success.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/settings.h"
#include "platform/xml/xml.h"

namespace arbolux {
namespace {

TEST(ConfigInt, ReadsLikeAtoi) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Leading white space and one sign are accepted, then digits up to the first other character:
  // "12 34" gives 12, and "0x10" stops at the x with 0. Without digits the result is 0; beyond the
  // 32-bit range it stays at the nearest limit.
  const Case cases[] = {
      {"1024", 1024},   {"  768", 768},  {"\t\n 5", 5},   {"+7", 7},
      {"-12", -12},     {"800px", 800},  {"12 34", 12},   {"px800", 0},
      {"", 0},          {"-", 0},        {"+-3", 0},      {"0x10", 0},
      {"2147483647", 2147483647},        {"99999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},  {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(parseConfigInt(c.text), c.value) << '"' << c.text << '"';
}

class ConfigFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this must be a writable array, not a pointer to a
    // literal.
    char pattern[] = "/tmp/arbolux-config-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Loads a config.xml with the given body inside a root element of any name.
  Settings load(const std::string& body, const std::string& root = "config") {
    const std::string path = dir_ + "/config.xml";
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read below.
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<" << root << ">\n" << body << "\n</" << root
                        << ">\n";
    Settings s;
    std::string message;
    // An ASSERT macro would not compile here, because the function returns a value.
    EXPECT_EQ(loadConfiguration(path, &s, &message), ConfigStatus::Ok) << message;
    return s;
  }
  std::string dir_;
};

TEST_F(ConfigFileTest, ReadsTheFourValuesUnderAnyRoot) {
  Settings s = load("<width>800</width><height>600</height><fullscreen>1</fullscreen>"
                    "<useshader>1</useshader>",
                    "whatever");
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 600);
  EXPECT_EQ(s.fullscreen, 1);
  EXPECT_TRUE(s.useShader);
}

TEST_F(ConfigFileTest, MissingElementsKeepTheirValueBeforeReading) {
  Settings s = load("<name>x</name><location>y</location>");
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.height, 0);
  EXPECT_EQ(s.fullscreen, 0);  // a window
  EXPECT_FALSE(s.useShader);
}

TEST_F(ConfigFileTest, UseShaderOnlyForExactlyOne) {
  struct Case {
    const char* text;
    bool useShader;
  };
  // The parsed number is compared, not the text: "1abc" and "01" both give 1 and switch it on,
  // while 2 and -1 do not.
  const Case cases[] = {{"1", true}, {" 1", true}, {"1abc", true}, {"0", false},
                        {"2", false}, {"yes", false}, {"-1", false}, {"01", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(load(std::string("<useshader>") + c.text + "</useshader>").useShader, c.useShader)
        << c.text;
  }
}

TEST_F(ConfigFileTest, FullscreenIsAnyNonZeroValue) {
  EXPECT_EQ(load("<fullscreen>0</fullscreen>").fullscreen, 0);
  EXPECT_EQ(load("<fullscreen>3</fullscreen>").fullscreen, 3);
  EXPECT_EQ(load("<fullscreen>on</fullscreen>").fullscreen, 0);
}

TEST_F(ConfigFileTest, LastOccurrenceWins) {
  EXPECT_EQ(load("<width>640</width><width>1280</width>").width, 1280);
  EXPECT_FALSE(load("<useshader>1</useshader><useshader>0</useshader>").useShader);
}

TEST_F(ConfigFileTest, OnlyExactNamesOfDirectChildrenCount) {
  Settings s = load("<Width>1</Width><WIDTH>2</WIDTH><group><width>3</width></group>"
                    "<challenge><width>4</width><height>5</height></challenge>"
                    "<height>  90 </height><!-- <width>6</width> -->");
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.height, 90);
}

TEST_F(ConfigFileTest, ValuesReadFromTheFirstChildOnly) {
  Settings s = load("<width></width><height/><fullscreen><!--c-->1</fullscreen>"
                    "<useshader><![CDATA[1]]></useshader>");
  EXPECT_EQ(s.width, 0);       // empty element: skipped
  EXPECT_EQ(s.height, 0);
  EXPECT_EQ(s.fullscreen, 0);  // the first child is the comment
  EXPECT_TRUE(s.useShader);
}

TEST_F(ConfigFileTest, AnEmptyElementLeavesAnEarlierValue) {
  // The empty element is skipped, not read as 0, so the last occurrence with content decides.
  EXPECT_EQ(load("<width>640</width><width/>").width, 640);
}

TEST_F(ConfigFileTest, FailuresCarryTheSystemsTextAndTheReason) {
  Settings s;
  std::string message;
  EXPECT_EQ(loadConfiguration(dir_ + "/config.xml", &s, &message), ConfigStatus::LoadFailed);
  // Searching backwards from position 0 can match only there, so this tests how the message
  // begins.
  EXPECT_EQ(message.rfind("Loading Configuration failed! ", 0), 0u) << message;
  EXPECT_NE(message.find("config.xml"), std::string::npos) << message;

  std::ofstream(dir_ + "/bad.xml") << "<config><width>1</config>";
  EXPECT_EQ(loadConfiguration(dir_ + "/bad.xml", &s, &message), ConfigStatus::LoadFailed);
  EXPECT_EQ(message.rfind("Loading Configuration failed! ", 0), 0u) << message;
  EXPECT_EQ(s.width, 0) << "nothing is taken from a broken file";

  // The factory returns null, so the status differs although the file is the same broken one.
  EXPECT_EQ(loadConfiguration(dir_ + "/bad.xml", &s, &message,
                              [] { return std::unique_ptr<XmlDocument>(); }),
            ConfigStatus::NoXmlInstance);
  EXPECT_EQ(message, "Unable to create XML instance!");
}

}  // namespace
}  // namespace arbolux
