// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A resolver that answers every name at once with the same addresses, in the order given.

#include "hostresolver.h"

class FixedResolver final : public HostResolver
{
public:
    explicit FixedResolver(QList<QHostAddress> addresses) : addresses_(std::move(addresses)) {}

    void lookup(const QString &name, QObject *receiver, Done done) override;

private:
    QList<QHostAddress> addresses_;
};
