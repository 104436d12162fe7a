#pragma once

// OpenGL names that belong to a rendering context: one object of ours may be drawn in several
// viewers, each with its own context, so a handle keeps one name per context and answers for the
// context that is current. Display lists and textures belong to the context's share group: every
// context of the group finds the same name, so what one viewer compiled serves the others.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

using TGLuint = std::uint32_t;

// A number that tells contexts apart for the life of the process; 0 when none is current. Unlike a
// context's address it is never reused by a later context.
std::uint64_t CurrentGLContextId();
// The same for the share group of the current context (the contexts that see each other's display
// lists and textures); 0 when none is current. Numbered apart from the contexts, never reused.
std::uint64_t CurrentGLShareGroupId();

class TGLContextHandle
{
public:
    TGLContextHandle() = default;
    TGLContextHandle(const TGLContextHandle&) = delete;
    TGLContextHandle& operator=(const TGLContextHandle&) = delete;
    // Gives back the names it holds (see DestroyHandle).
    virtual ~TGLContextHandle();

    // The name in the current context (in its share group, for names that are shared); 0 when none
    // is allocated or no context is current.
    TGLuint Handle() const;
    // The same for names that are shared, given the current context's share group
    // (CurrentGLShareGroupId): a caller asking for many names asks for the group once. 0 for names
    // of one context.
    TGLuint HandleInGroup(std::uint64_t ShareGroup) const;
    // Allocates a name in the current context unless it has one; makes no GL call and returns 0
    // when no context is current.
    TGLuint AllocateHandle();
    // Gives back every name: at once in the current context (or its share group), in another
    // living one the next time a viewer makes it current (FlushPendingDeletions), and not at all
    // in one that is gone, since its names went with it.
    void DestroyHandle();
    // The number of contexts (share groups, for shared names) in which the handle holds a name.
    int ContextCount() const { return static_cast<int>(FNames.size()); }

    // Deletes the names given back in the current context while another one was current.
    static void FlushPendingDeletions();

protected:
    virtual TGLuint DoAllocate() = 0;
    virtual void DoDestroy(TGLuint name) = 0;
    // A copy of this handle's kind that deletes a name later, in its own context.
    virtual std::function<void(TGLuint)> Deleter() const = 0;
    // Whether the names are the share group's (lists, textures) rather than one context's.
    virtual bool SharedInGroup() const { return true; }
    // Puts Name in the place of the current context's name; answers the name it held (0: none).
    TGLuint ReplaceHandle(TGLuint Name);

private:
    // The context or share group the current name belongs to.
    std::uint64_t CurrentOwner() const;

    std::map<std::uint64_t, TGLuint> FNames;
};

// A display list.
class TGLListHandle : public TGLContextHandle
{
public:
    ~TGLListHandle() override;

    // glNewList / glEndList / glCallList on the current context's name.
    void NewList(bool compileAndExecute = false);
    void EndList();
    void CallList() const;
    // Calls the name found by HandleInGroup.
    static void CallList(TGLuint Name);

protected:
    TGLuint DoAllocate() override;
    void DoDestroy(TGLuint name) override;
    std::function<void(TGLuint)> Deleter() const override;
};

// A 2D texture.
class TGLTextureHandle : public TGLContextHandle
{
public:
    ~TGLTextureHandle() override;

protected:
    TGLuint DoAllocate() override;
    void DoDestroy(TGLuint name) override;
    std::function<void(TGLuint)> Deleter() const override;
};

// A buffer of vertices (GL_ARRAY_BUFFER), shared in the group as lists are. The storage of buffers
// given back is kept and filled by the next uploads of about its size: new storage is zeroed by the
// driver and faulted in page by page, which took about a sixth of the main thread's work in a
// preview's set-up, and a document's buffers come again with the next project's or the next
// calculation's drawing. A group keeps as much as its live buffers once held at once (at least
// KeptBytes), so that a long roof's next project finds all of its storage again.
class TGLBufferHandle : public TGLContextHandle
{
public:
    ~TGLBufferHandle() override;

    // The least storage of given-back buffers a share group may keep.
    static constexpr std::size_t KeptBytes = std::size_t(64) << 20;

    // Binds the current context's name as the array buffer; Unbind binds none.
    void Bind() const;
    static void Unbind();
    // Binds it and fills its first Bytes bytes with Data (GL_STATIC_DRAW): in the storage it has
    // or a kept one where that is at least Bytes and at most half as large again, else in new
    // storage of Bytes. A buffer without a name takes the kept one's, or a new one. The bytes
    // beyond are not drawn. False when no context is current or no name could be made.
    bool Upload(const void* Data, std::size_t Bytes);
    // The bytes of storage the current context's name holds.
    std::size_t Capacity() const;
    // The bytes of given-back buffers kept for the current share group, and the most bytes its live
    // buffers held at once.
    static std::size_t KeptBytesInGroup();
    static std::size_t PeakLiveBytesInGroup();
    // The bytes of new storage made for buffers in all groups so far, for benchmarks.
    static std::size_t NewStorageBytes();

protected:
    TGLuint DoAllocate() override;
    void DoDestroy(TGLuint name) override;
    std::function<void(TGLuint)> Deleter() const override;
};

// An occlusion query: counts the samples that pass the depth test between Begin and End. Only
// where the context offers queries (Supported); elsewhere it allocates nothing. Queries are the
// context's own, not its share group's.
class TGLOcclusionQueryHandle : public TGLContextHandle
{
public:
    ~TGLOcclusionQueryHandle() override;

    // The current context offers occlusion queries (OpenGL 1.5 or the ARB extension).
    static bool Supported();
    void BeginQuery();
    void EndQuery();
    // The samples counted by the last finished query in the current context (waits for it).
    TGLuint PixelCount() const;

protected:
    TGLuint DoAllocate() override;
    void DoDestroy(TGLuint name) override;
    std::function<void(TGLuint)> Deleter() const override;
    bool SharedInGroup() const override { return false; }
};

// A name whose allocation and release are the owner's: the font manager uses one as the marker
// that its glyph lists exist in the current context.
class TGLVirtualHandle : public TGLContextHandle
{
public:
    ~TGLVirtualHandle() override;

    // Sets the name for the current context (0 = allocation failed).
    std::function<void(TGLVirtualHandle& Sender, TGLuint& handle)> OnAllocate;
    std::function<void(TGLVirtualHandle& Sender, TGLuint& handle)> OnDestroy;

protected:
    TGLuint DoAllocate() override;
    void DoDestroy(TGLuint name) override;
    std::function<void(TGLuint)> Deleter() const override;
};
