#include "GLContextHandles.h"
#include "GLOffscreenRenderer.h"
#include "GLTestViewer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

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

namespace {
// The first Bytes bytes of the buffer's storage, read back from GL.
std::vector<std::uint8_t> BufferBytes(TGLuint name, std::size_t Bytes)
{
    using TGetBufferSubData = void (*)(GLenum, GLintptr, GLsizeiptr, void*);
    const auto read = reinterpret_cast<TGetBufferSubData>(
        QOpenGLContext::currentContext()->getProcAddress("glGetBufferSubData"));
    std::vector<std::uint8_t> bytes(Bytes);
    if (!read)
        return {};
    QOpenGLContext::currentContext()->functions()->glBindBuffer(GL_ARRAY_BUFFER, name);
    read(GL_ARRAY_BUFFER, 0, GLsizeiptr(Bytes), bytes.data());
    TGLBufferHandle::Unbind();
    return bytes;
}

std::vector<std::uint8_t> Pattern(std::size_t Bytes, std::uint8_t Seed)
{
    std::vector<std::uint8_t> bytes(Bytes);
    for (std::size_t i = 0; i < Bytes; ++i)
        bytes[i] = std::uint8_t(Seed + i * 7);
    return bytes;
}
} // namespace

// A buffer given back keeps its storage for the next upload it serves (at least as large, at most
// half as large again), which writes its bytes there.
TEST(GLContextHandles, BuffersGivenBackServeTheNextUploadsOfTheirSize)
{
    GLTestViewer view;
    ASSERT_TRUE(view.Viewer.HasRenderingContext());
    view.Viewer.makeCurrent();
    auto* gl = QOpenGLContext::currentContext()->functions();
    const std::size_t keptBefore = TGLBufferHandle::KeptBytesInGroup();

    TGLuint given = 0;
    {
        TGLBufferHandle first;
        given = first.AllocateHandle();
        ASSERT_NE(given, 0u);
        const std::vector<std::uint8_t> bytes = Pattern(1000, 1);
        first.Upload(bytes.data(), bytes.size());
        EXPECT_EQ(first.Capacity(), 1000u);
        EXPECT_EQ(BufferBytes(given, 1000), bytes);
    }
    EXPECT_EQ(gl->glIsBuffer(given), GL_TRUE);
    EXPECT_EQ(TGLBufferHandle::KeptBytesInGroup(), keptBefore + 1000);

    // Too large a storage for 400 bytes: new storage of their size.
    TGLBufferHandle small;
    ASSERT_NE(small.AllocateHandle(), 0u);
    const std::vector<std::uint8_t> fewBytes = Pattern(400, 2);
    small.Upload(fewBytes.data(), fewBytes.size());
    EXPECT_NE(small.Handle(), given);
    EXPECT_EQ(small.Capacity(), 400u);
    EXPECT_EQ(BufferBytes(small.Handle(), 400), fewBytes);

    // 800 bytes take the kept storage; the name allocated for them goes.
    TGLBufferHandle next;
    const TGLuint allocated = next.AllocateHandle();
    ASSERT_NE(allocated, 0u);
    const std::vector<std::uint8_t> bytes = Pattern(800, 3);
    next.Upload(bytes.data(), bytes.size());
    EXPECT_EQ(next.Handle(), given);
    EXPECT_EQ(next.Capacity(), 1000u);
    EXPECT_EQ(TGLBufferHandle::KeptBytesInGroup(), keptBefore);
    EXPECT_EQ(gl->glIsBuffer(allocated), GL_FALSE);
    EXPECT_EQ(BufferBytes(given, 800), bytes);
    // Filled again within its storage, and anew beyond it.
    const std::vector<std::uint8_t> again = Pattern(950, 4);
    next.Upload(again.data(), again.size());
    EXPECT_EQ(next.Handle(), given);
    EXPECT_EQ(BufferBytes(given, 950), again);
    const std::vector<std::uint8_t> more = Pattern(1200, 5);
    next.Upload(more.data(), more.size());
    EXPECT_EQ(next.Capacity(), 1200u);
    EXPECT_EQ(BufferBytes(next.Handle(), 1200), more);

    view.Viewer.doneCurrent();
}

// A group keeps as much given-back storage as its live buffers once held at once, even beyond
// KeptBytes: the buffers of a document larger than that serve the next one of its sizes whole, each
// new buffer taking a kept name in place of a new one. Storage given back beyond that bound is
// deleted.
TEST(GLContextHandles, AGroupKeepsWhatItsBuffersHeldAtOnce)
{
    GLTestViewer view;
    ASSERT_TRUE(view.Viewer.HasRenderingContext());
    view.Viewer.makeCurrent();
    auto* gl = QOpenGLContext::currentContext()->functions();
    const std::size_t keptBefore = TGLBufferHandle::KeptBytesInGroup();
    constexpr std::size_t chunk = std::size_t(1) << 20;
    const std::size_t count = TGLBufferHandle::KeptBytes / chunk + 16;
    const std::vector<std::uint8_t> bytes = Pattern(chunk, 6);
    const auto document = [&] {
        std::vector<std::unique_ptr<TGLBufferHandle>> buffers;
        for (std::size_t i = 0; i < count; ++i) {
            buffers.push_back(std::make_unique<TGLBufferHandle>());
            EXPECT_TRUE(buffers.back()->Upload(bytes.data(), bytes.size()));
        }
        return buffers;
    };

    std::set<TGLuint> given;
    {
        const auto first = document();
        for (const auto& buffer : first)
            given.insert(buffer->Handle());
        ASSERT_EQ(given.size(), count);
        EXPECT_GE(TGLBufferHandle::PeakLiveBytesInGroup(), count * chunk);
    }
    EXPECT_GT(TGLBufferHandle::KeptBytesInGroup(), TGLBufferHandle::KeptBytes);
    EXPECT_EQ(TGLBufferHandle::KeptBytesInGroup(), keptBefore + count * chunk);
    for (const TGLuint name : given)
        EXPECT_EQ(gl->glIsBuffer(name), GL_TRUE);

    {
        const auto next = document();
        for (const auto& buffer : next) {
            EXPECT_EQ(given.count(buffer->Handle()), 1u) << "a new name where kept storage served";
            EXPECT_EQ(buffer->Capacity(), chunk);
        }
        EXPECT_EQ(BufferBytes(next.back()->Handle(), chunk), bytes);
        EXPECT_EQ(TGLBufferHandle::KeptBytesInGroup(), keptBefore);
    }
    EXPECT_EQ(TGLBufferHandle::KeptBytesInGroup(), keptBefore + count * chunk);

    // Storage of a size no kept storage serves is new; given back where the group already keeps
    // as much as its bound, it is deleted.
    const std::size_t bound = std::max(TGLBufferHandle::KeptBytes, TGLBufferHandle::PeakLiveBytesInGroup());
    const std::vector<std::uint8_t> other = Pattern(3 * chunk, 7);
    TGLuint otherName = 0;
    {
        TGLBufferHandle buffer;
        ASSERT_TRUE(buffer.Upload(other.data(), other.size()));
        otherName = buffer.Handle();
        EXPECT_EQ(given.count(otherName), 0u);
        EXPECT_EQ(BufferBytes(otherName, other.size()), other);
    }
    const bool fits = keptBefore + count * chunk + other.size() <= bound;
    EXPECT_EQ(gl->glIsBuffer(otherName), fits ? GL_TRUE : GL_FALSE);
    EXPECT_LE(TGLBufferHandle::KeptBytesInGroup(),
              std::max(TGLBufferHandle::KeptBytes, TGLBufferHandle::PeakLiveBytesInGroup()));
    view.Viewer.doneCurrent();
}
