#include "GLContextHandles.h"
#include "GLOffscreenRenderer.h"
#include "GLTestViewer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <GL/gl.h>
#include <gtest/gtest.h>

TEST(GLContextHandles, WithoutAContextNothingIsAllocated)
{
    ASSERT_EQ(CurrentGLContextId(), 0u);
    TGLListHandle list;
    EXPECT_EQ(list.AllocateHandle(), 0u);
    EXPECT_EQ(list.Handle(), 0u);
    EXPECT_EQ(list.ContextCount(), 0);
    int allocations = 0;
    TGLVirtualHandle marker;
    marker.OnAllocate = [&allocations](TGLVirtualHandle&, TGLuint& handle) { handle = ++allocations; };
    EXPECT_EQ(marker.AllocateHandle(), 0u);
    EXPECT_EQ(allocations, 0);
}

TEST(GLContextHandles, ListLivesPerContextAndIsDeletedInIt)
{
    GLTestViewer first;
    GLTestViewer second;
    ASSERT_TRUE(first.Viewer.HasRenderingContext());
    ASSERT_TRUE(second.Viewer.HasRenderingContext());
    TGLListHandle list;

    first.Viewer.makeCurrent();
    const TGLuint a = list.AllocateHandle();
    ASSERT_NE(a, 0u);
    EXPECT_EQ(list.AllocateHandle(), a); // once per context
    EXPECT_EQ(glIsList(a), GL_TRUE);
    list.NewList();
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glEnd();
    list.EndList();

    second.Viewer.makeCurrent();
    EXPECT_EQ(list.Handle(), 0u); // another context has its own names
    ASSERT_NE(list.AllocateHandle(), 0u);
    EXPECT_EQ(list.ContextCount(), 2);

    // Destroyed while the second context is current: the first one's list goes when it is current.
    list.DestroyHandle();
    EXPECT_EQ(list.ContextCount(), 0);
    first.Viewer.makeCurrent();
    EXPECT_EQ(glIsList(a), GL_TRUE);
    TGLContextHandle::FlushPendingDeletions();
    EXPECT_EQ(glIsList(a), GL_FALSE);
    first.Viewer.doneCurrent();
}

TEST(GLContextHandles, VirtualHandleCallsItsOwner)
{
    GLTestViewer view;
    std::vector<TGLuint> destroyed;
    TGLVirtualHandle marker;
    marker.OnAllocate = [](TGLVirtualHandle&, TGLuint& handle) { handle = 42; };
    marker.OnDestroy = [&destroyed](TGLVirtualHandle&, TGLuint& handle) { destroyed.push_back(handle); };
    view.Viewer.makeCurrent();
    EXPECT_EQ(marker.AllocateHandle(), 42u);
    EXPECT_EQ(marker.Handle(), 42u);
    marker.DestroyHandle();
    EXPECT_EQ(marker.Handle(), 0u);
    EXPECT_EQ(destroyed, std::vector<TGLuint>{42});
    // An owner that cannot allocate leaves the handle without a name.
    marker.OnAllocate = [](TGLVirtualHandle&, TGLuint& handle) { handle = 0; };
    EXPECT_EQ(marker.AllocateHandle(), 0u);
    EXPECT_EQ(marker.ContextCount(), 0);
    view.Viewer.doneCurrent();
}

// A context made in the share group of another sees its lists: the name allocated in one is the
// name in the other, and given back from the other it is deleted at once.
TEST(GLContextHandles, ListsAreTheShareGroups)
{
    GLTestViewer view;
    ASSERT_TRUE(view.Viewer.HasRenderingContext());
    TGLOffscreenRenderer sharing(view.Viewer.context());
    QOffscreenSurface surface;
    surface.setFormat(sharing.Context().format());
    surface.create();
    TGLListHandle list;
    TGLOcclusionQueryHandle query;

    view.Viewer.makeCurrent();
    const TGLuint name = list.AllocateHandle();
    ASSERT_NE(name, 0u);
    const std::uint64_t group = CurrentGLShareGroupId();
    const std::uint64_t context = CurrentGLContextId();
    const bool queries = query.AllocateHandle() != 0;
    view.Viewer.doneCurrent();

    ASSERT_TRUE(sharing.Context().makeCurrent(&surface));
    EXPECT_EQ(CurrentGLShareGroupId(), group);
    EXPECT_NE(CurrentGLContextId(), context);
    EXPECT_NE(CurrentGLShareGroupId(), CurrentGLContextId());
    EXPECT_EQ(list.Handle(), name);
    EXPECT_EQ(list.AllocateHandle(), name);
    EXPECT_EQ(list.ContextCount(), 1);
    // Queries are each context's own.
    EXPECT_EQ(query.Handle(), 0u);
    if (queries) {
        EXPECT_NE(query.AllocateHandle(), 0u);
    }
    EXPECT_EQ(glIsList(name), GL_TRUE);
    list.DestroyHandle();
    EXPECT_EQ(glIsList(name), GL_FALSE);
    query.DestroyHandle();
    sharing.Context().doneCurrent();
}
