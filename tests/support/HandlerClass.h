#pragma once

#include "core/PageHandler.h"

#include <QString>

#include <typeinfo>

// The run-time class of a handler as the compiler names it, "none" for no
// handler; compare it with classOf<T>() of the class expected.
inline QString classOf(const CPageHandler *handler) {
    return handler ? QString::fromLatin1(typeid(*handler).name()) : QStringLiteral("none");
}

template <typename T> QString classOf() {
    return QString::fromLatin1(typeid(T).name());
}
