#pragma once

// Draws in an entity's object coordinates: pushes the matrix and multiplies it by the entity's OCS
// (through CADDraw, so that a geometry capture applies it too); the destructor pops it again, also
// when drawing raises. An OCS that is the identity (an extrusion along world Z) leaves the matrix
// alone.

#include "CADEntity.h"
#include "CADGeometryCapture.h"
#include "CADUtilitiesGL.h"

class TOcsMatrixScope
{
public:
    explicit TOcsMatrixScope(TCAD_Entity& Entity)
    {
        const Matrix* ocs = Entity.GetOCS_WCS();
        FPushed = ocs && *ocs != IdentityMatrix;
        if (!FPushed)
            return;
        CADDraw::PushMatrix();
        const TMatrix4d m = CADUtilitiesGL::MatrixToGLDblMatrix(*ocs);
        CADDraw::MultMatrix(&m[0][0]);
    }
    ~TOcsMatrixScope()
    {
        if (FPushed)
            CADDraw::PopMatrix();
    }
    TOcsMatrixScope(const TOcsMatrixScope&) = delete;
    TOcsMatrixScope& operator=(const TOcsMatrixScope&) = delete;

private:
    bool FPushed;
};
