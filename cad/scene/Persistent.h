#pragma once

// The root of the scene layer's assignable objects: copying one object's state into another of a
// compatible class, and a readable class name for messages.

#include "ObjectBase.h"

#include <QString>

class TPersistent : public TObject
{
public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;

    // Copies Source into this object. The base knows no compatible class and raises EConvertError
    // ("Cannot assign a <source> to a <target>"); descendants accept their own kinds first.
    virtual void Assign(const TPersistent& Source);
};

// The unqualified class name of the object's dynamic type, e.g. "TTbxCADColor".
QString ClassNameOf(const TObject& Object);
