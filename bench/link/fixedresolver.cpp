// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixedresolver.h"

#include <QObject>

// Posts the answer to the receiver's event loop, so done never runs inside lookup; a receiver
// destroyed first gets no answer.
void FixedResolver::lookup(const QString &, QObject *receiver, Done done)
{
    QMetaObject::invokeMethod(
        receiver,
        [done = std::move(done), answer = HostAddresses{addresses_, {}}] { done(answer); },
        Qt::QueuedConnection);
}
