/*
 * Supplies the fallback for assignment, which always throws, and the class names for its message,
 * read from run-time type information.
 */
#include "Persistent.h"

#include "SysUtils.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

void TPersistent::Assign(const TPersistent& Source)
{
    throw EConvertError(
        QStringLiteral("Cannot assign a %1 to a %2").arg(ClassNameOf(Source), ClassNameOf(*this)));
}

QString ClassNameOf(const TObject& Object)
{
    const char* mangled = typeid(Object).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter; if it
    // fails, the mangled name is used.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
    // Namespaces tell classes of one name apart in the code; messages show the class alone.
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    return colon < 0 ? name : name.mid(colon + 2);
}
