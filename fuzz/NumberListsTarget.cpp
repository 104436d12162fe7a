/*
 * Builds one of five number lists, sets its options, loads it from the input and, if the load
 * reports success, saves it. The saved bytes are not compared with anything.
 */
#include "FuzzTargets.h"

#include "NumberLists.h"

#include <QByteArray>

#include <memory>

// The first byte picks the reader, the rest is a record body. Every reader must fail cleanly.
void FuzzNumberLists(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return;
    UniObject::MessageHook = [](const QString&, TMsgDlgType, TMsgDlgButtons, int) { return 0; };
    TMemoryStream stream(
        QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    std::unique_ptr<TCustomNumberList> list;
    // The option bits below count in the remainder too: 0xC3 is 195, so it picks case 0 with
    // duplicates off and sorting on.
    switch (data[0] % 5) {
    case 0: list = std::make_unique<TIntegerList>(); break;
    case 1: list = std::make_unique<TIntegerList2D>(0); break;
    case 2: list = std::make_unique<TIntegerDoubleList>(); break;
    case 3: list = std::make_unique<TDoubleList>(); break;
    default: list = std::make_unique<TDoubleList2D>(0); break;
    }
    // Both options are set before the load, so the records are read under them.
    if (data[0] & 0x80)
        list->SetDuplicates(false);
    if (data[0] & 0x40)
        list->SetSorted(true);
    if (list->LoadFrom_MemoryStream(stream)) {
        TMemoryStream out;
        list->SaveTo_MemoryStream(out, true);
    }
}
