#pragma once

// Draws in an entity's object coordinates: pushes the GL matrix and multiplies it by the entity's
// OCS; the destructor pops it again, also when drawing raises.

#include "CADEntity.h"
#include "CADUtilitiesGL.h"

#include <GL/gl.h>

class TOcsMatrixScope
{
public:
    explicit TOcsMatrixScope(TCAD_Entity& Entity)
    {
        glPushMatrix();
        if (const Matrix* ocs = Entity.GetOCS_WCS()) {
            const TMatrix4d m = CADUtilitiesGL::MatrixToGLDblMatrix(*ocs);
            glMultMatrixd(&m[0][0]);
        }
    }
    ~TOcsMatrixScope() { glPopMatrix(); }
    TOcsMatrixScope(const TOcsMatrixScope&) = delete;
    TOcsMatrixScope& operator=(const TOcsMatrixScope&) = delete;
};
