// Retained beams: drawn from an instance buffer they look, bit for bit, as
// their cylinder meshes drawn one by one; drawn in chunks over several frames
// (other drawing in between) as drawn at once; as points, one pixel each.
#include <cmath>
#include <cstring>

#include "platform/gl/gl_instance_buffer.h"
#include "tests/platform/gl/gl_fixture.h"
#include "tests/support/beam_materials.h"

namespace arbolux::test {
namespace {

// Beams in many sizes, turns and colours, folders among them, some of
// length 0 (discs) and some coinciding, so that the order of draws shows.
std::vector<BeamInstance> someBeams(size_t count) {
  // Position, turn, size and colour repeat with different periods, so neighbouring beams overlap
  // in ever new combinations. The result depends on the index alone, and two calls give equal
  // beams.
  std::vector<BeamInstance> beams(count);
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i);
    const Matrix4 world = matrixRotationYawPitchRoll(0.37f * t, i % 3 ? 1.5707500f : 0.0f, 0.0f) *
                          matrixTranslation(-1.5f + 0.1f * static_cast<float>(i % 31),
                                            -1.2f + 0.09f * static_cast<float>(i % 29),
                                            0.05f * static_cast<float>(i % 7));
    BeamInstance& beam = beams[i];
    // The instance keeps three rows of four, the transpose of the matrix without its constant last
    // column. The translation in m[3] thus lands in world[c][3].
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 4; ++r) beam.world[c][r] = world.m[r][c];
    beam.radius = 0.02f + 0.01f * static_cast<float>(i % 9);
    // Length 0 also comes from i % 11, so beam 11 is a disc as well as beams 0, 5 and 10.
    beam.length = i % 5 == 0 ? 0.0f : 0.05f * static_cast<float>(i % 11);
    // A red of -1 marks a folder; a file's red stays between 0.2 and 0.76.
    beam.red = i % 4 == 0 ? -1.0f : 0.2f + 0.6f * static_cast<float>(i % 13) / 13.0f;
    beam.green = 0.2f + 0.6f * static_cast<float>(i % 17) / 17.0f;
  }
  return beams;
}

// Offers both ways to draw the same beams: drawnAsMeshes() gives the reference picture, upload()
// the buffer for the drawing under test. Both read materials_, so a test with other materials must
// set them before calling either.
class InstanceDrawTest : public GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    materials_ = {{folderMaterial()}, {fileMaterial()}};
  }
  // The mesh renderer's states for a lit beam.
  void beamStates() {
    // Set again before each lit pass, because a test may have changed them for other drawing in
    // between.
    device_->setRenderState(RenderState::CullMode, CULL_CCW);
    device_->setRenderState(RenderState::Lighting, 1);
    device_->setRenderState(RenderState::FillMode, FILL_SOLID);
    device_->setRenderState(RenderState::SpecularEnable, 1);
  }
  // Starts a new target and returns a copy of the pixels, so the reference survives the next
  // readTarget().
  std::vector<float> drawnAsMeshes(const std::vector<BeamInstance>& beams) {
    beginTarget(0x00C6E2FF);
    setLight({-1, -1, 1});
    beamStates();
    for (const BeamInstance& beam : beams) {
      // Starting from identity supplies the last column that the instance leaves out.
      Matrix4 world = Matrix4::identity();
      for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r) world.m[r][c] = beam.world[c][r];
      CylinderMesh mesh(beam.radius, beam.radius, beam.length, 16, 2);
      device_->setTransform(TransformState::World, world);
      device_->setMaterial(beamMaterialOf(beam, materials_));
      device_->drawSubset(mesh, 0);
    }
    readTarget();
    return pixels_;
  }
  // Null when the buffer cannot be made, which the callers assert on.
  std::unique_ptr<InstanceBuffer> upload(const std::vector<BeamInstance>& beams) {
    auto buffer = device_->createInstanceBuffer(beams.size(), materials_);
    if (buffer) device_->writeInstances(*buffer, 0, beams.data(), beams.size());
    return buffer;
  }
  // Compares bit patterns, so 0.0 and -0.0 differ. Surplus values of the longer vector count as
  // differing too, and a short read cannot pass as equal.
  static size_t differing(const std::vector<float>& a, const std::vector<float>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += std::memcmp(&a[i], &b[i], 4) != 0;
    return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
  }

  BeamMaterials materials_;
};

TEST_F(InstanceDrawTest, FullBeamsLookAsTheirMeshesDrawnOneByOne) {
  const std::vector<BeamInstance> beams = someBeams(700);
  const std::vector<float> meshes = drawnAsMeshes(beams);
  // Ends the frame of the meshes, so that the counts checked below belong to the instance draw
  // alone.
  device_->present();
  beginTarget(0x00C6E2FF);
  setLight({-1, -1, 1});
  beamStates();
  auto buffer = upload(beams);
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->size(), beams.size());
  const InstanceRange all{0, static_cast<uint32_t>(beams.size())};
  device_->drawInstances(*buffer, BeamShape::full, &all, 1);
  readTarget();
  EXPECT_EQ(differing(meshes, pixels_), 0u);
  device_->present();
  EXPECT_EQ(device_->stats().beamsDrawn, beams.size());
  // Sixteen slices in two stacks make 64 side triangles, and the two caps 16 each: 96 per beam.
  EXPECT_EQ(device_->stats().triangles, beams.size() * 96);
}

// Each frame draws the next chunk into the kept target, then something else
// into another one, as refinement at rest does.
TEST_F(InstanceDrawTest, ChunksOverSeveralFramesEqualOneDraw) {
  const std::vector<BeamInstance> beams = someBeams(900);
  const std::vector<float> meshes = drawnAsMeshes(beams);
  beginTarget(0x00C6E2FF);
  setLight({-1, -1, 1});
  // Target and texture are held for all the frames. Calling beginTarget() again would start from
  // an empty picture and lose the depths that later chunks are tested against.
  auto kept = surface_;
  auto keptTexture = texture_;
  auto buffer = upload(beams);
  ASSERT_TRUE(buffer);
  auto other = device_->createRenderTargetTexture(kSize, kSize);
  auto otherSurface = device_->surfaceOf(other);
  // Seven chunks without gaps, of 1, 76, 1, 222, 211, 388 and 1 beams. They keep the order of the
  // beams, which matters where beams coincide.
  const uint32_t starts[] = {0, 1, 77, 78, 300, 511, 899, 900};
  for (size_t chunk = 0; chunk + 1 < std::size(starts); ++chunk) {
    device_->setRenderTarget(0, kept);
    beamStates();
    const InstanceRange range{starts[chunk], starts[chunk + 1] - starts[chunk]};
    // Zero ranges must draw nothing although the pointer is valid; any slices8 beam here would
    // show in the kept picture.
    device_->drawInstances(*buffer, BeamShape::slices8, &range, 0);  // nothing
    device_->drawInstances(*buffer, BeamShape::full, &range, 1);
    device_->setRenderTarget(0, otherSurface);
    // Clears colour and depth of the other target; the kept one must not change. Lighting goes off
    // as well, which beamStates() undoes for the next chunk.
    device_->clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device_->setRenderState(RenderState::Lighting, 0);
    const InstanceRange some{0, 50};
    device_->drawInstances(*buffer, BeamShape::slices3, &some, 1);
    device_->present();
  }
  surface_ = kept;
  // Reads surface_, not the target bound at the moment, which is still the other one.
  readTarget();
  EXPECT_EQ(differing(meshes, pixels_), 0u);
}

// Looks written on their own over uploaded instances draw as the whole
// instances with those looks: every material of the tables, a material
// beyond them read as the first, folders turned files and back.
TEST_F(InstanceDrawTest, LooksWrittenAloneDrawAsInstancesMadeWithThem) {
  Material glowingFolder = folderMaterial();
  glowingFolder.emissive = {0.2f, 0.1f, 0.0f, 1.0f};
  Material dullFile = fileMaterial();
  dullFile.specular = {0.1f, 0.1f, 0.1f, 1.0f};
  dullFile.power = 3.0f;
  // Replaced before upload(), which hands the tables to the new buffer.
  materials_ = {{folderMaterial(), glowingFolder}, {fileMaterial(), dullFile}};
  std::vector<BeamInstance> beams = someBeams(600);
  // Uploaded with the old looks. The loop below changes the beams in memory only, so the buffer
  // learns of it through writeLooks() alone.
  auto buffer = upload(beams);
  ASSERT_TRUE(buffer);
  std::vector<InstanceLook> looks(beams.size());
  for (size_t i = 0; i < beams.size(); ++i) {
    BeamInstance& beam = beams[i];
    // The upload had folders at multiples of 4, now they are at multiples of 3: beam 3 turns from
    // file to folder, beam 4 from folder to file, and beam 0 stays a folder.
    const bool folder = i % 3 == 0;
    beam.red = folder ? -1.0f : 0.1f + 0.8f * static_cast<float>(i % 7) / 7.0f;
    beam.blue = 0.3f;
    beam.material = static_cast<uint32_t>(i % 3);  // 2 lies beyond the tables
    looks[i] = lookOf(beam);
  }
  // The reference is drawn from the changed beams, while the buffer still holds the uploaded
  // looks.
  const std::vector<float> meshes = drawnAsMeshes(beams);
  device_->present();
  beginTarget(0x00C6E2FF);
  setLight({-1, -1, 1});
  beamStates();
  device_->writeLooks(*buffer, 0, looks.data(), looks.size());
  const InstanceRange all{0, static_cast<uint32_t>(beams.size())};
  device_->drawInstances(*buffer, BeamShape::full, &all, 1);
  readTarget();
  EXPECT_EQ(differing(meshes, pixels_), 0u);
  device_->present();
}

// A buffer of more than one segment draws and takes looks across the
// boundary exactly as a buffer of those instances alone does.
TEST_F(InstanceDrawTest, RangesAcrossSegmentsDrawAsOneBufferOfThem) {
  constexpr size_t kAround = 60;
  // Thirty instances lie before the boundary and thirty after it. The big buffer goes on for
  // another thirty, so the range does not end with the buffer.
  constexpr uint32_t kFirst = GlInstanceBuffer::kSegment - kAround / 2;
  std::vector<BeamInstance> beams = someBeams(GlInstanceBuffer::kSegment + kAround);
  auto big = upload(beams);
  ASSERT_TRUE(big);
  const std::vector<BeamInstance> some(beams.begin() + kFirst, beams.begin() + kFirst + kAround);
  auto small = upload(some);
  ASSERT_TRUE(small);
  std::vector<InstanceLook> looks(kAround);
  // Red is never negative, so each of these instances becomes a file.
  for (size_t i = 0; i < kAround; ++i) looks[i] = {0.1f + 0.01f * static_cast<float>(i), 0.5f, 0.2f, 0};
  // Draws the range as full beams and again as points, since both kinds of draw have to cross the
  // boundary.
  const auto drawn = [&](InstanceBuffer& buffer, uint32_t first) {
    beginTarget(0x00C6E2FF);
    setLight({-1, -1, 1});
    beamStates();
    const InstanceRange ranges[] = {{first, static_cast<uint32_t>(kAround)}};
    device_->drawInstances(buffer, BeamShape::full, ranges, 1);
    device_->drawInstances(buffer, BeamShape::point, ranges, 1);
    readTarget();
    device_->present();
    return pixels_;
  };
  // Each call clears its own target and returns a copy, so the order in which the two arguments
  // are evaluated does not matter.
  EXPECT_EQ(differing(drawn(*big, kFirst), drawn(*small, 0)), 0u);
  // The first index counts over the whole buffer, not within a segment, so this one write covers
  // both sides of the boundary.
  device_->writeLooks(*big, kFirst, looks.data(), looks.size());
  device_->writeLooks(*small, 0, looks.data(), looks.size());
  EXPECT_EQ(differing(drawn(*big, kFirst), drawn(*small, 0)), 0u) << "after the looks";
}

TEST_F(InstanceDrawTest, CoarseShapesCountTheirTrianglesAndCoverLess) {
  const std::vector<BeamInstance> beams = someBeams(200);
  beginTarget(0x00C6E2FF);
  setLight({-1, -1, 1});
  beamStates();
  auto buffer = upload(beams);
  ASSERT_TRUE(buffer);
  // 10 + 5 + 50 = 65 beams with gaps between the ranges; each range takes one draw call.
  const InstanceRange ranges[] = {{0, 10}, {20, 5}, {150, 50}};
  for (BeamShape shape : {BeamShape::slices8, BeamShape::slices6, BeamShape::slices3}) {
    device_->drawInstances(*buffer, shape, ranges, std::size(ranges));
    // Closes the frame, so each shape is counted from zero.
    device_->present();
    EXPECT_EQ(device_->stats().beamsDrawn, 65u);
    EXPECT_EQ(device_->stats().triangles, 65u * shapeGeometry(shape).triangles);
    EXPECT_EQ(device_->stats().drawCalls, 3u);
  }
}

// Beams far smaller than a pixel, drawn as points: one pixel each changes,
// lit in the beam's colour.
TEST_F(InstanceDrawTest, APointIsThePixelUnderTheBeamsCentre) {
  std::vector<BeamInstance> beams = someBeams(3);
  // At depth 5 a pixel spans about 0.065 units, far more than a beam of length 0.002. The three
  // centres project to different pixels, otherwise fewer than three would change.
  const float centres[3][3] = {{0.31f, -0.42f, 0.0f}, {-1.0f, 0.7f, 1.0f}, {0.0f, 0.0f, 2.0f}};
  for (size_t i = 0; i < beams.size(); ++i) {
    beams[i].radius = 0.001f;
    beams[i].length = 0.002f;
    // Index 3 of each row is the translation; the turn from someBeams() stays.
    for (int k = 0; k < 3; ++k) beams[i].world[k][3] = centres[i][k];
  }
  beams[1].red = 0.9f;
  beams[1].green = 0.1f;
  beginTarget(0x00C6E2FF);
  setLight({-1, -1, 1});
  beamStates();
  readTarget();
  // A copy of the cleared target, against which the points are found.
  const std::vector<float> background = pixels_;
  auto buffer = upload(beams);
  ASSERT_TRUE(buffer);
  const InstanceRange ranges[] = {{0, 1}, {1, 2}};
  device_->drawInstances(*buffer, BeamShape::point, ranges, 2);
  readTarget();
  std::vector<Pixel> changed;
  // Steps by one pixel of four floats, 16 bytes, so a change in any channel counts once.
  for (size_t p = 0; p < pixels_.size(); p += 4)
    if (std::memcmp(&pixels_[p], &background[p], 16) != 0)
      changed.push_back({pixels_[p], pixels_[p + 1], pixels_[p + 2], pixels_[p + 3]});
  ASSERT_EQ(changed.size(), 3u);
  size_t reddish = 0;
  // Beam 1 has red 0.9 against green 0.1 and passes; beam 2, with about 0.29 against 0.27, does
  // not.
  for (const Pixel& p : changed) reddish += p.r > 2 * p.g && p.b < 0.05f;
  EXPECT_EQ(reddish, 1u) << "the red file's point in its colour";
  device_->present();
  EXPECT_EQ(device_->stats().points, 3u);
  EXPECT_EQ(device_->stats().triangles, 0u);
}

}  // namespace
}  // namespace arbolux::test
