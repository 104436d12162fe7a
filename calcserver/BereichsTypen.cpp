#include "BereichsTypen.h"

#include "SystemErrors.h"

namespace BereichsTypen {

namespace {
[[noreturn]] void IndexFehler(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

template <typename T> T& Element(const std::vector<std::unique_ptr<T>>& items, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        IndexFehler(index);
    return *items[static_cast<std::size_t>(index)];
}
} // namespace

// --- TPunktListItem ---

int TPunktListItem::Index() const
{
    return FPlatz.FCollection ? FPlatz.FCollection->IndexOf(this) : -1;
}

// --- TPunktList ---

TPunktList::TPunktList(const TPunktList& other)
{
    Uebernehmen(other);
}

TPunktList::TPunktList(TPunktList&& other) noexcept
    : FItems(std::move(other.FItems))
    , FNextID(other.FNextID)
{
    other.FItems.clear();
    NeuZuordnen();
}

TPunktList& TPunktList::operator=(const TPunktList& other)
{
    if (this != &other)
        Uebernehmen(other);
    return *this;
}

TPunktList& TPunktList::operator=(TPunktList&& other) noexcept
{
    if (this != &other) {
        FItems = std::move(other.FItems);
        FNextID = other.FNextID;
        other.FItems.clear();
        NeuZuordnen();
    }
    return *this;
}

void TPunktList::Uebernehmen(const TPunktList& other)
{
    std::vector<std::unique_ptr<TPunktListItem>> kopie;
    kopie.reserve(other.FItems.size());
    for (const auto& item : other.FItems) {
        kopie.push_back(std::make_unique<TPunktListItem>(*item));
        kopie.back()->FPlatz.FID = item->FPlatz.FID;
    }
    FItems = std::move(kopie);
    FNextID = other.FNextID;
    NeuZuordnen();
}

void TPunktList::NeuZuordnen()
{
    for (auto& item : FItems)
        item->FPlatz.FCollection = this;
}

TPunktListItem& TPunktList::Add()
{
    auto item = std::make_unique<TPunktListItem>();
    item->FPlatz.FCollection = this;
    item->FPlatz.FID = FNextID++;
    FItems.push_back(std::move(item));
    return *FItems.back();
}

TPunktListItem& TPunktList::AddPunkt(double x, double y)
{
    TPunktListItem& p = Add();
    p.x = x;
    p.y = y;
    return p;
}

TPunktListItem& TPunktList::AddPunkt(double x, double y, double z)
{
    TPunktListItem& p = AddPunkt(x, y);
    p.z = z;
    return p;
}

TPunktListItem& TPunktList::GetItem(int Index)
{
    return Element(FItems, Index);
}

const TPunktListItem& TPunktList::GetItem(int Index) const
{
    return Element(FItems, Index);
}

int TPunktList::IndexOf(const TPunktListItem* item) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

// --- TBereich ---

double TBereich::GetFlaeche() const
{
    const int n = PunktList.Count();
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        const TPunktListItem& a = PunktList.GetItem(i);
        const TPunktListItem& b = PunktList.GetItem((i + 1) % n);
        s += a.x * b.y - a.y * b.x;
    }
    return s / 2.0;
}

// --- TBereichCollection ---

TBereichCollection::TBereichCollection(const TBereichCollection& other)
{
    Uebernehmen(other);
}

TBereichCollection::TBereichCollection(TBereichCollection&& other) noexcept
    : FItems(std::move(other.FItems))
    , FNextID(other.FNextID)
{
    other.FItems.clear();
    NeuZuordnen();
}

TBereichCollection& TBereichCollection::operator=(const TBereichCollection& other)
{
    if (this != &other)
        Uebernehmen(other);
    return *this;
}

TBereichCollection& TBereichCollection::operator=(TBereichCollection&& other) noexcept
{
    if (this != &other) {
        FItems = std::move(other.FItems);
        FNextID = other.FNextID;
        other.FItems.clear();
        NeuZuordnen();
    }
    return *this;
}

void TBereichCollection::Uebernehmen(const TBereichCollection& other)
{
    std::vector<std::unique_ptr<TBereich>> kopie;
    kopie.reserve(other.FItems.size());
    for (const auto& item : other.FItems) {
        kopie.push_back(std::make_unique<TBereich>(*item));
        kopie.back()->FPlatz.FID = item->FPlatz.FID;
    }
    FItems = std::move(kopie);
    FNextID = other.FNextID;
    NeuZuordnen();
}

void TBereichCollection::NeuZuordnen()
{
    for (auto& item : FItems)
        item->FPlatz.FCollection = this;
}

TBereich& TBereichCollection::Add()
{
    auto item = std::make_unique<TBereich>();
    item->FPlatz.FCollection = this;
    item->FPlatz.FID = FNextID++;
    FItems.push_back(std::move(item));
    return *FItems.back();
}

TBereich& TBereichCollection::GetItem(int Index)
{
    return Element(FItems, Index);
}

const TBereich& TBereichCollection::GetItem(int Index) const
{
    return Element(FItems, Index);
}

} // namespace BereichsTypen
