// The effect text format: techniques, passes and stages, and malformed texts.
#include "render/effect_file.h"

#include <gtest/gtest.h>

namespace arbolux {
namespace {

TEST(EffectFile, ParsesTechniquesPassesAndStages) {
  std::string error;
  auto source = parseEffectText(
      "// comment\ntechnique fade\npass\nvertex\nV1\nV2\nfragment\nF1\nend\n"
      "pass second\nvertex\nV\nfragment\nF\nend\ntechnique other\npass\nvertex\nfragment\nend\n",
      "x.fx", &error);
  ASSERT_TRUE(source) << error;
  ASSERT_EQ(source->techniques.size(), 2u);
  const EffectTechniqueSource* fade = source->find("fade");
  ASSERT_TRUE(fade);
  ASSERT_EQ(fade->passes.size(), 2u);
  EXPECT_EQ(fade->passes[0].vertex.text, "V1\nV2\n");
  EXPECT_EQ(fade->passes[0].vertex.firstLine, 5);
  EXPECT_EQ(fade->passes[0].fragment.text, "F1\n");
  EXPECT_EQ(fade->passes[0].fragment.firstLine, 8);
  EXPECT_FALSE(source->find("missing"));
}

TEST(EffectFile, MalformedTextsAreErrors) {
  const char* cases[] = {
      "",                                          // no technique
      "technique\npass\nvertex\nfragment\nend\n",  // no name
      "technique t\n",                             // no pass
      "technique t\npass\nvertex\nvoid main(){}\n",  // not closed
      "pass\nvertex\nfragment\nend\n",             // pass outside a technique
      "technique t\npass\nfragment\nend\n",        // no vertex stage
  };
  for (const char* text : cases) {
    std::string error;
    EXPECT_FALSE(parseEffectText(text, "bad.fx", &error)) << text;
    EXPECT_EQ(error.rfind("bad.fx", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace arbolux
