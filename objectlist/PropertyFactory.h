#pragma once

// Creation of a property by its kind, for the property lists and their readers.

#include "PropertyObject.h"

#include <memory>

namespace UniObject {
// The long property of a kind; nullptr for the kinds without class (24 to 26 and unknown ordinals).
// The wide-string kind raises ETravikError. ValueFollows as for the short form below.
std::unique_ptr<TPropertyObject> CreateLongProperty(TPropertyKind Kind, std::int32_t ID_,
                                                    const QString& Name_, TUniversalObject* ParentObject_,
                                                    bool ValueFollows = false);
// The short property of a kind bound to SourceProperty_; nullptr for the kinds without class. The
// error kind (no short form) and the wide-string kind raise ETravikError. With ValueFollows the
// caller sets the value next (a reader), so no start value is taken from the clock.
std::unique_ptr<TPropertyObject_Short> CreateShortProperty(TPropertyObject* SourceProperty_,
                                                           TPropertyKind Kind,
                                                           TUniversalObject* ParentObject_,
                                                           bool ValueFollows = false);
} // namespace UniObject
