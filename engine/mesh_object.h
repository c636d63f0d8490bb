#pragma once
// A scene object that owns a mesh and draws each subset of it in a material
// and a texture of its own. How it keeps them is its class's (a
// MaterialMeshObject keeps lists). The mesh is released with the object;
// textures are not owned.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene_object.h"
#include "render/mesh.h"
#include "render/render_types.h"

namespace arbolux {

class Texture;

class MeshObject : public SceneObject {
 public:
  MeshObject() { setIsMeshObject(); }
  ~MeshObject() override = default;

  // Where a builder stores the mesh it creates; the object owns it. Asking
  // for the place counts as a change of the mesh (the scene judges the
  // cylinders it draws on their meshes).
  std::unique_ptr<Mesh>& meshSlot() {
    tellSceneMeshChanged();
    return mesh;
  }
  bool isMeshReady() const { return meshReady_; }
  void setMeshReady(bool ready) {
    if (ready == meshReady_) return;
    meshReady_ = ready;
    tellSceneMeshChanged();
  }

  std::unique_ptr<Mesh> mesh;  // replaced through meshSlot() only

  // Whether there is a mesh to draw.
  bool hasMesh() const { return mesh != nullptr; }
  // The shape of the cylinder drawn; false when what is drawn is no cylinder.
  bool cylinderShape(CylinderShape* shape) const;
  // Calls draw with the mesh drawn; false when there is none.
  template <class Draw>
  bool withMesh(Draw draw) const {
    if (!mesh) return false;
    draw(static_cast<const Mesh&>(*mesh));
    return true;
  }

  // The subsets drawn, each in its material (none: the mesh is a wire frame),
  // and the texture of each (null: none).
  virtual size_t materialCount() const = 0;
  virtual Material material(size_t subset) const = 0;
  virtual Texture* texture(size_t) const { return nullptr; }

  // Where the scene's render list had this object when it was last made
  // (UINT32_MAX: never; check the list's entry before relying on it).
  uint32_t listSlot() const { return listSlot_; }

 private:
  // (meshReady_ is a bit of SceneObject's flags.)
  // Where the scene's render list had this object when it was last made
  // (the scene checks it is still so before using it).
  uint32_t listSlot_ = UINT32_MAX;
  friend class Scene;
};

// A mesh object with lists of materials and textures (the scene's factory
// makes these).
class MaterialMeshObject : public MeshObject {
 public:
  std::vector<Material> materials;
  std::vector<Texture*> textures;  // not owned; null where a subset has no texture

  size_t materialCount() const override { return materials.size(); }
  Material material(size_t subset) const override { return materials[subset]; }
  Texture* texture(size_t subset) const override {
    return subset < textures.size() ? textures[subset] : nullptr;
  }
};

}  // namespace arbolux
