/*
 * Finds the owner and index of points and zones through their FPlatz link, fills outlines and
 * computes their signed area.
 */
#include "BereichsTypen.h"

namespace BereichsTypen {

// --- TPunktListItem ---

TPunktList* TPunktListItem::Collection() const
{
    return FPlatz.Owner();
}

int TPunktListItem::Index() const
{
    return FPlatz.FCollection ? FPlatz.FCollection->IndexOf(this) : -1;
}

// --- TPunktList ---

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

// --- TBereich ---

TBereichCollection* TBereich::Collection() const
{
    return FPlatz.Owner();
}

double TBereich::GetFlaeche() const
{
    // An empty outline skips the loop, so % n never divides by zero. (0,0), (2,0), (2,3), (0,3)
    // sums 0 + 6 + 6 + 0 = 12, area 6.
    const int n = PunktList.Count();
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        const TPunktListItem& a = PunktList.GetItem(i);
        const TPunktListItem& b = PunktList.GetItem((i + 1) % n);
        s += a.x * b.y - a.y * b.x;
    }
    return s / 2.0;
}

} // namespace BereichsTypen
