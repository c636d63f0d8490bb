// The top folder's path as a scan file records it.
#include "tree/scan_file_top.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/fixtures.h"

namespace {

TEST(ScanFileTop, TheRecordedPathOfTheTopFolder) {
  struct Case {
    const char* text;
    const char* path;
  } cases[] = {
      {R"([1,2,{"progname":"x","timestamp":1},[{"name":"/srv/data","asize":4096},{"name":"f"}]])",
       "/srv/data"},
      // Members before the name, nested values in the metadata and the info.
      {R"([1,2,{"a":[1,{"name":"no"}],"b":{"name":"no"}},)"
       R"([{"dev":1,"x":{"name":"no"},"name":"/home/me/K\u00e4se"},[{"name":"sub"}]]])",
       "/home/me/K\xc3\xa4se"},
      {R"([1,2,{},[{"name":"/srv/data/./old/../"}]])", "/srv/data"},  // lexically normalised
      {R"([1,2,{},[{"asize":1},{"name":"f"}]])", ""},  // no name: none recorded
      {R"([1,2,{},[])", ""},                           // cut off
      {"not json", ""},
  };
  fixtures::TempDir tmp;
  const std::string path = tmp / "scan.json";
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    EXPECT_EQ(arbolux::scanFileTopPath(path), c.path) << c.text;
  }
  EXPECT_EQ(arbolux::scanFileTopPath(tmp / "missing.json"), "");
}

}  // namespace
