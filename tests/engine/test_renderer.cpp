// Renderers: models, animation states, shared materials and the copies a renderer makes of them.
#include "engine/renderer.h"
#include "engine/support/probe.h"
#include "engine/ui.h"

namespace {

class Renderers : public probe::EngineTest {
 protected:
  // findPath gives null for a path it can't find and the result is dereferenced here, so load the
  // scene first and pass a path it holds.
  eng::Renderer* renderer(const std::string& path) { return engine.findPath(path)->getComponent<eng::Renderer>(); }
};

TEST_F(Renderers, SceneFilesNameModelsAndMaterialsAndOneMaterialFileIsSharedByAll) {
  engine.loadSceneNow("Looks");
  eng::Renderer* a = renderer("SniperA");
  eng::Renderer* b = renderer("SniperB");
  EXPECT_EQ(a->model, "sniper");
  EXPECT_EQ(a->animationState, "idle");
  ASSERT_EQ(a->sharedMaterials().size(), 1u);
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial()) << "the same file is the same material";
  EXPECT_EQ(a->sharedMaterial()->name, "gold") << "named after its file";
  EXPECT_EQ(a->sharedMaterial()->mainTexture, "gun_gold");
  EXPECT_EQ(a->sharedMaterial()->color, (eng::Color{1, 0.8f, 0.2f, 1}));

  eng::Renderer* crate = renderer("Crate");
  ASSERT_EQ(crate->sharedMaterials().size(), 2u);
  EXPECT_EQ(crate->sharedMaterial()->name, "Wood");
  EXPECT_EQ(crate->sharedMaterial()->mainTexture, "planks");
  EXPECT_EQ(crate->sharedMaterials()[1], nullptr) << "an empty slot stays empty";
  EXPECT_EQ(engine.findPath("Title")->getComponent<eng::Text>()->font, "DejaVuSerif");
}

TEST_F(Renderers, AskingForTheMaterialsCopiesThemOnceSoChangesStayOnThatRenderer) {
  engine.loadSceneNow("Looks");
  eng::Renderer* a = renderer("SniperA");
  eng::Renderer* b = renderer("SniperB");
  // Holding this handle keeps the material read from the file within reach after both renderers
  // have moved on to copies of their own.
  eng::MaterialRef gold = b->sharedMaterial();

  // The first material() call makes the copy and puts it in the renderer's slot, so even
  // sharedMaterial() returns the copy from then on.
  eng::Material* own = a->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, gold.get());
  own->mainTexture = "gun_camo";
  EXPECT_EQ(gold->mainTexture, "gun_gold") << "the shared one is untouched";
  EXPECT_EQ(a->material(), own) << "asked again: the same copy, not a new one";
  EXPECT_EQ(a->sharedMaterial().get(), own) << "the copy is now what the renderer draws";
  EXPECT_EQ(a->materials()[0]->mainTexture, "gun_camo");

  // The order matters: the copy was taken while the colour was still 1, 0.8, 0.2, so turning the
  // shared material blue shows which renderers still point at it.
  gold->color = {0, 0, 1, 1};
  EXPECT_EQ(b->sharedMaterial()->color, (eng::Color{0, 0, 1, 1})) << "changing a shared one reaches its sharers";
  EXPECT_EQ(own->color, (eng::Color{1, 0.8f, 0.2f, 1})) << "but not a copy made before";

  // Assigning puts the shared material back in the slot, so the next material() call copies again.
  // The blue colour proves that the new copy is taken from the present state and isn't the earlier
  // one.
  a->setSharedMaterial(gold);
  EXPECT_NE(a->material(), gold.get()) << "a newly assigned shared material is copied in turn";
  EXPECT_EQ(a->material()->color, (eng::Color{0, 0, 1, 1}));

  eng::Material skin{"Skin2", "gun_skin2", {}};
  b->setMaterial(skin);
  EXPECT_EQ(b->material()->mainTexture, "gun_skin2");
  // Writing through material() changes the renderer's copy, while the local value and the material
  // it replaced both keep their textures.
  b->material()->mainTexture = "changed";
  EXPECT_EQ(skin.mainTexture, "gun_skin2") << "set from a value: the renderer holds its own copy";
  EXPECT_EQ(gold->mainTexture, "gun_gold");

  // With no materials there is nothing to copy, so both calls give null and callers must check
  // before writing.
  auto* bare = engine.createObject("Bare")->addComponent<eng::Renderer>();
  EXPECT_EQ(bare->material(), nullptr);
  EXPECT_EQ(bare->sharedMaterial(), nullptr);
}

}  // namespace
