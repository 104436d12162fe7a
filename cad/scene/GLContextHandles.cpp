#include "GLContextHandles.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>
#include <QVariant>

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

const char* const kContextIdProperty = "talbrixGLContextId";

// Deletions waiting for their context (or share group) to be current again, by its id.
std::map<std::uint64_t, std::vector<std::function<void()>>>& PendingDeletions()
{
    static std::map<std::uint64_t, std::vector<std::function<void()>>> pending;
    return pending;
}

// The storage of the vertex buffers of each share group: the bytes each name holds (live or kept),
// the names given back, by their bytes, for the next uploads (see TGLBufferHandle::Upload), and the
// most bytes live names held at once, which bounds what is kept.
struct TBufferStore
{
    std::map<TGLuint, std::size_t> Capacity;
    std::multimap<std::size_t, TGLuint> Kept;
    std::size_t KeptBytes = 0;
    std::size_t LiveBytes = 0;
    std::size_t PeakLiveBytes = 0;

    void Live(std::size_t Bytes)
    {
        LiveBytes += Bytes;
        PeakLiveBytes = std::max(PeakLiveBytes, LiveBytes);
    }
};

std::map<std::uint64_t, TBufferStore>& BufferStores()
{
    static std::map<std::uint64_t, TBufferStore> stores;
    return stores;
}

std::uint64_t LastId = 0;
// Counts the owners gone: an owner remembered before one went may have left its address to another.
std::atomic<std::uint64_t> OwnersGone{0};
// See TGLBufferHandle::NewStorageBytes.
std::size_t NewStorageBytesMade = 0;

// The owner last asked for on this thread, with its number: a frame asks for the same context or
// share group for every name it uses, and a dynamic property is looked up by its name each time.
struct TKnownOwner
{
    const QObject* Owner = nullptr;
    std::uint64_t Id = 0;
    std::uint64_t Gone = 0;
};

// The number kept on the object (a context or a share group), given at the first question; its
// deletions still waiting go with it.
std::uint64_t IdOf(QObject& owner, TKnownOwner& known)
{
    const std::uint64_t gone = OwnersGone.load(std::memory_order_acquire);
    if (known.Owner == &owner && known.Gone == gone)
        return known.Id;
    std::uint64_t result = 0;
    if (const QVariant id = owner.property(kContextIdProperty); id.isValid()) {
        result = id.toULongLong();
    } else {
        result = ++LastId;
        owner.setProperty(kContextIdProperty, QVariant::fromValue(result));
        // The names die with it: nothing left to delete there.
        QObject::connect(&owner, &QObject::destroyed, [result] {
            OwnersGone.fetch_add(1, std::memory_order_release);
            PendingDeletions().erase(result);
            BufferStores().erase(result);
        });
    }
    known = {&owner, result, gone};
    return result;
}

} // namespace

std::uint64_t CurrentGLContextId()
{
    thread_local TKnownOwner known;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? IdOf(*context, known) : 0;
}

std::uint64_t CurrentGLShareGroupId()
{
    thread_local TKnownOwner known;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context && context->shareGroup() ? IdOf(*context->shareGroup(), known) : 0;
}

TGLContextHandle::~TGLContextHandle() = default;

std::uint64_t TGLContextHandle::CurrentOwner() const
{
    return SharedInGroup() ? CurrentGLShareGroupId() : CurrentGLContextId();
}

TGLuint TGLContextHandle::Handle() const
{
    const std::uint64_t id = CurrentOwner();
    if (id == 0)
        return 0;
    const auto it = FNames.find(id);
    return it == FNames.end() ? 0 : it->second;
}

TGLuint TGLContextHandle::HandleInGroup(std::uint64_t ShareGroup) const
{
    if (ShareGroup == 0 || !SharedInGroup())
        return 0;
    const auto it = FNames.find(ShareGroup);
    return it == FNames.end() ? 0 : it->second;
}

TGLuint TGLContextHandle::AllocateHandle()
{
    const std::uint64_t id = CurrentOwner();
    if (id == 0)
        return 0;
    if (const auto it = FNames.find(id); it != FNames.end())
        return it->second;
    const TGLuint name = DoAllocate();
    if (name != 0)
        FNames[id] = name;
    return name;
}

TGLuint TGLContextHandle::ReplaceHandle(TGLuint Name)
{
    const std::uint64_t id = CurrentOwner();
    if (id == 0)
        return 0;
    TGLuint& held = FNames[id];
    const TGLuint previous = held;
    held = Name;
    if (Name == 0)
        FNames.erase(id);
    return previous;
}

void TGLContextHandle::DestroyHandle()
{
    const std::uint64_t current = CurrentOwner();
    for (const auto& [id, name] : FNames) {
        if (id == current) {
            DoDestroy(name);
        } else if (auto deleter = Deleter()) {
            PendingDeletions()[id].push_back([deleter, name = name] { deleter(name); });
        }
    }
    FNames.clear();
}

void TGLContextHandle::FlushPendingDeletions()
{
    for (const std::uint64_t id : {CurrentGLContextId(), CurrentGLShareGroupId()}) {
        const auto it = PendingDeletions().find(id);
        if (it == PendingDeletions().end())
            continue;
        const std::vector<std::function<void()>> deletions = std::move(it->second);
        PendingDeletions().erase(it);
        for (const auto& deletion : deletions)
            deletion();
    }
}

// Display lists

TGLListHandle::~TGLListHandle()
{
    DestroyHandle();
}

void TGLListHandle::NewList(bool compileAndExecute)
{
    glNewList(Handle(), compileAndExecute ? GL_COMPILE_AND_EXECUTE : GL_COMPILE);
}

void TGLListHandle::EndList()
{
    glEndList();
}

void TGLListHandle::CallList() const
{
    CallList(Handle());
}

void TGLListHandle::CallList(TGLuint Name)
{
    glCallList(Name);
}

TGLuint TGLListHandle::DoAllocate()
{
    return glGenLists(1);
}

void TGLListHandle::DoDestroy(TGLuint name)
{
    glDeleteLists(name, 1);
}

std::function<void(TGLuint)> TGLListHandle::Deleter() const
{
    return [](TGLuint name) { glDeleteLists(name, 1); };
}

// Textures

TGLTextureHandle::~TGLTextureHandle()
{
    DestroyHandle();
}

TGLuint TGLTextureHandle::DoAllocate()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

void TGLTextureHandle::DoDestroy(TGLuint name)
{
    glDeleteTextures(1, &name);
}

std::function<void(TGLuint)> TGLTextureHandle::Deleter() const
{
    return [](TGLuint name) { glDeleteTextures(1, &name); };
}

// Buffers of vertices

namespace {
QOpenGLFunctions* BufferFunctions()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? context->functions() : nullptr;
}

// Storage of Capacity bytes serves Bytes without wasting more than half of them.
bool Serves(std::size_t Capacity, std::size_t Bytes)
{
    return Bytes > 0 && Capacity >= Bytes && Capacity - Bytes <= Bytes / 2;
}

// The current share group's store; a context is current.
TBufferStore& CurrentBufferStore()
{
    return BufferStores()[CurrentGLShareGroupId()];
}

// The most storage of given-back buffers the group keeps: as much as its live buffers once held at
// once, at least KeptBytes. The next project's documents are about as large as the last one's.
std::size_t KeptBound(const TBufferStore& Store)
{
    return std::max(TGLBufferHandle::KeptBytes, Store.PeakLiveBytes);
}

// Keeps the buffer's storage for the next uploads while the group's bound allows, else deletes it;
// the group's context is current.
void GiveBackBuffer(QOpenGLFunctions& gl, TGLuint name)
{
    TBufferStore& store = CurrentBufferStore();
    const auto held = store.Capacity.find(name);
    const std::size_t bytes = held == store.Capacity.end() ? 0 : held->second;
    store.LiveBytes -= std::min(store.LiveBytes, bytes);
    if (bytes > 0 && store.KeptBytes + bytes <= KeptBound(store)) {
        store.Kept.emplace(bytes, name);
        store.KeptBytes += bytes;
        return;
    }
    if (held != store.Capacity.end())
        store.Capacity.erase(held);
    gl.glDeleteBuffers(1, &name);
}
} // namespace

TGLBufferHandle::~TGLBufferHandle()
{
    DestroyHandle();
}

void TGLBufferHandle::Bind() const
{
    if (QOpenGLFunctions* gl = BufferFunctions())
        gl->glBindBuffer(GL_ARRAY_BUFFER, Handle());
}

void TGLBufferHandle::Unbind()
{
    if (QOpenGLFunctions* gl = BufferFunctions())
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

bool TGLBufferHandle::Upload(const void* Data, std::size_t Bytes)
{
    QOpenGLFunctions* gl = BufferFunctions();
    if (!gl)
        return false;
    TBufferStore& store = CurrentBufferStore();
    if (!Serves(Capacity(), Bytes)) {
        // The smallest kept storage that serves takes the place of the name's own, or is the name.
        const auto kept = store.Kept.lower_bound(Bytes);
        if (kept != store.Kept.end() && Serves(kept->first, Bytes)) {
            const TGLuint name = kept->second;
            store.KeptBytes -= kept->first;
            store.Live(kept->first);
            store.Kept.erase(kept);
            if (const TGLuint own = ReplaceHandle(name); own != 0)
                GiveBackBuffer(*gl, own);
        }
    }
    if (AllocateHandle() == 0)
        return false;
    const TGLuint name = Handle();
    gl->glBindBuffer(GL_ARRAY_BUFFER, name);
    if (Serves(Capacity(), Bytes)) {
        gl->glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(Bytes), Data);
    } else {
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(Bytes), Data, GL_STATIC_DRAW);
        std::size_t& capacity = store.Capacity[name];
        store.LiveBytes -= std::min(store.LiveBytes, capacity);
        capacity = Bytes;
        store.Live(Bytes);
        NewStorageBytesMade += Bytes;
    }
    return true;
}

std::size_t TGLBufferHandle::Capacity() const
{
    const TGLuint name = Handle();
    if (name == 0)
        return 0;
    const TBufferStore& store = CurrentBufferStore();
    const auto held = store.Capacity.find(name);
    return held == store.Capacity.end() ? 0 : held->second;
}

std::size_t TGLBufferHandle::KeptBytesInGroup()
{
    return QOpenGLContext::currentContext() ? CurrentBufferStore().KeptBytes : 0;
}

std::size_t TGLBufferHandle::NewStorageBytes()
{
    return NewStorageBytesMade;
}

std::size_t TGLBufferHandle::PeakLiveBytesInGroup()
{
    return QOpenGLContext::currentContext() ? CurrentBufferStore().PeakLiveBytes : 0;
}

TGLuint TGLBufferHandle::DoAllocate()
{
    GLuint name = 0;
    if (QOpenGLFunctions* gl = BufferFunctions())
        gl->glGenBuffers(1, &name);
    return name;
}

void TGLBufferHandle::DoDestroy(TGLuint name)
{
    if (QOpenGLFunctions* gl = BufferFunctions())
        GiveBackBuffer(*gl, name);
}

std::function<void(TGLuint)> TGLBufferHandle::Deleter() const
{
    return [](TGLuint name) {
        if (QOpenGLFunctions* gl = BufferFunctions())
            GiveBackBuffer(*gl, name);
    };
}

// Occlusion queries

namespace {
constexpr GLenum SamplesPassed = 0x8914;

QOpenGLExtraFunctions* QueryFunctions()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? context->extraFunctions() : nullptr;
}
} // namespace

TGLOcclusionQueryHandle::~TGLOcclusionQueryHandle()
{
    DestroyHandle();
}

bool TGLOcclusionQueryHandle::Supported()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || context->isOpenGLES())
        return false;
    return context->format().version() >= qMakePair(1, 5)
           || context->hasExtension(QByteArrayLiteral("GL_ARB_occlusion_query"));
}

void TGLOcclusionQueryHandle::BeginQuery()
{
    if (QOpenGLExtraFunctions* gl = QueryFunctions(); gl && Handle() != 0)
        gl->glBeginQuery(SamplesPassed, Handle());
}

void TGLOcclusionQueryHandle::EndQuery()
{
    if (QOpenGLExtraFunctions* gl = QueryFunctions(); gl && Handle() != 0)
        gl->glEndQuery(SamplesPassed);
}

TGLuint TGLOcclusionQueryHandle::PixelCount() const
{
    GLuint count = 0;
    if (QOpenGLExtraFunctions* gl = QueryFunctions(); gl && Handle() != 0)
        gl->glGetQueryObjectuiv(Handle(), 0x8866 /* GL_QUERY_RESULT */, &count);
    return count;
}

TGLuint TGLOcclusionQueryHandle::DoAllocate()
{
    GLuint name = 0;
    if (QOpenGLExtraFunctions* gl = QueryFunctions(); gl && Supported())
        gl->glGenQueries(1, &name);
    return name;
}

void TGLOcclusionQueryHandle::DoDestroy(TGLuint name)
{
    if (QOpenGLExtraFunctions* gl = QueryFunctions())
        gl->glDeleteQueries(1, &name);
}

std::function<void(TGLuint)> TGLOcclusionQueryHandle::Deleter() const
{
    return [](TGLuint name) {
        if (QOpenGLExtraFunctions* gl = QueryFunctions())
            gl->glDeleteQueries(1, &name);
    };
}

// Virtual handles

TGLVirtualHandle::~TGLVirtualHandle()
{
    DestroyHandle();
}

TGLuint TGLVirtualHandle::DoAllocate()
{
    TGLuint name = 0;
    if (OnAllocate)
        OnAllocate(*this, name);
    return name;
}

void TGLVirtualHandle::DoDestroy(TGLuint name)
{
    if (OnDestroy)
        OnDestroy(*this, name);
}

std::function<void(TGLuint)> TGLVirtualHandle::Deleter() const
{
    // The owner's release runs only where its context is current; elsewhere the name is dropped.
    return {};
}
