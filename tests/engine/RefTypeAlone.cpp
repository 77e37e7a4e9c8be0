// A field list's unit as a new screen writes it: it sees the transform and
// the field visitor, not the game object. Its reference type must still link.
#include "engine/FieldVisitor.h"
#include "engine/Transform.h"

const engine::RefType& TransformRefTypeSeenAlone() { return engine::RefTypeOf<engine::Transform>(); }
