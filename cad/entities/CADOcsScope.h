#pragma once

// Draws in an entity's object coordinates: pushes the GL matrix and multiplies it by the entity's
// OCS; the destructor pops it again, also when drawing raises. An OCS that is the identity (an
// extrusion along world Z) leaves the matrix alone: no call that would part the entity's geometry
// from its neighbours' in a compiled list.

#include "CADEntity.h"
#include "CADUtilitiesGL.h"

#include <GL/gl.h>

class TOcsMatrixScope
{
public:
    explicit TOcsMatrixScope(TCAD_Entity& Entity)
    {
        const Matrix* ocs = Entity.GetOCS_WCS();
        FPushed = ocs && *ocs != IdentityMatrix;
        if (!FPushed)
            return;
        glPushMatrix();
        const TMatrix4d m = CADUtilitiesGL::MatrixToGLDblMatrix(*ocs);
        glMultMatrixd(&m[0][0]);
    }
    ~TOcsMatrixScope()
    {
        if (FPushed)
            glPopMatrix();
    }
    TOcsMatrixScope(const TOcsMatrixScope&) = delete;
    TOcsMatrixScope& operator=(const TOcsMatrixScope&) = delete;

private:
    bool FPushed;
};
