#pragma once

// References that do not own and see their object go: a shadow plane's light and caster, the light
// editor's lights. The object hands out a lifetime token on demand (no cost for the many objects
// nobody watches); a reference reads nil once the token has expired.

#include <memory>

class TWeakTarget
{
public:
    TWeakTarget() = default;
    // A copy is a new object: it never shares the original's lifetime.
    TWeakTarget(const TWeakTarget&) {}
    TWeakTarget& operator=(const TWeakTarget&) { return *this; }
    ~TWeakTarget() = default;

    std::weak_ptr<const void> Lifetime() const
    {
        if (!FLifetime)
            FLifetime = std::make_shared<char>(0);
        return FLifetime;
    }

private:
    mutable std::shared_ptr<char> FLifetime;
};

template <class T> class TWeakRef
{
public:
    TWeakRef() = default;
    TWeakRef(T* Object)
        : FObject(Object)
        , FLifetime(Object ? Object->Lifetime() : std::weak_ptr<const void>())
    {}

    // nullptr once the object has been freed.
    T* get() const { return FLifetime.expired() ? nullptr : FObject; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    bool operator==(const TWeakRef& Other) const { return get() == Other.get(); }

private:
    T* FObject = nullptr;
    std::weak_ptr<const void> FLifetime;
};
