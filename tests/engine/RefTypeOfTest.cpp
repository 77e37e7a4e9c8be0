#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"

// Defined in a unit that includes neither the game object nor the scene.
const engine::RefType& TransformRefTypeSeenAlone();

TEST(RefTypeOf, OneTypePerClassResolvingTheObjectOrItsComponent) {
    const engine::RefType& alone = TransformRefTypeSeenAlone();
    EXPECT_EQ(&alone, &engine::RefTypeOf<engine::Transform>()) << "one type per class, wherever it is named";

    engine::GameObject object("Probe");
    EXPECT_EQ(alone.resolve(&object), object.transform());
    EXPECT_EQ(engine::RefTypeOf<engine::GameObject>().resolve(&object), &object);
    EXPECT_EQ(alone.resolve(nullptr), nullptr);
}
