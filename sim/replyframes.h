// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The server's side of the framing (mbap.h, deviceid.h): the replies the simulator builds to
// a request frame. Every function takes untrusted bytes and never reads past the view it is
// given.

#include "deviceid.h"

#include <QByteArray>
#include <QByteArrayView>

// The reply frame to request that carries pdu: the request's transaction and unit id, and the
// length that fits; empty for a request shorter than an MBAP header.
QByteArray replyFrame(QByteArrayView request, QByteArrayView pdu);

// An exception reply frame to the request frame's function; empty for a request shorter than
// an MBAP header and a function.
QByteArray exceptionFrame(QByteArrayView request, quint8 exceptionCode);

// The whole reply frame (objects or exception) to one request frame whose function is 0x2B.
// A stream request packs objects from the one asked for while they fit and sets "more
// follows" for the rest; objects longer than MaxObjectLength are cut to it.
QByteArray answerDeviceIdRequest(QByteArrayView request, const DeviceIdObjects &objects);
