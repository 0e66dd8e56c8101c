// SPDX-License-Identifier: GPL-3.0-or-later
#include "requestcheck.h"

#include "statusimage.h"

#include <modbus.h>
#include <QtEndian>

using namespace RegisterMap;

namespace {
// Whether a holding register may take the value.
bool holdingValueFits(int address, quint16 value)
{
    // Only upper ends are compared, so the analog output block must lie before the PWM block. An
    // address past both passes with any value, as libmodbus judges addresses.
    if (address < AoutHoldingFirst + AoutChannels)
        return value <= AoutMax;
    if (address < PwmHoldingFirst + PwmChannels)
        return value <= PwmMax;
    return true;
}

// Reads bytes 3 and 4, so the caller must have checked for at least five. A count of 0 is refused.
bool countWithin(QByteArrayView pdu, int max)
{
    const int count = qFromBigEndian<quint16>(pdu.data() + 3);
    return count >= 1 && count <= max;
}

// 0x0F and 0x10: address, count, byte count, then exactly that many bytes.
bool multipleWellFormed(QByteArrayView pdu, int max, int bytesFor)
{
    // The size test comes first because the others read up to byte 5. Ten coils need (10 + 7) / 8
    // = 2 bytes, so the PDU must be 8 long.
    return pdu.size() >= 6 && countWithin(pdu, max) && static_cast<quint8>(pdu[5]) == bytesFor &&
           pdu.size() == 6 + bytesFor;
}
} // namespace

// The view must hold at least the function code, which is read unchecked. Nothing is changed here;
// the caller turns a returned code into an exception frame.
std::optional<quint8> requestRefusal(QByteArrayView pdu)
{
    constexpr quint8 BadValue = MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
    switch (static_cast<quint8>(pdu[0])) {
    case MODBUS_FC_READ_COILS:
    case MODBUS_FC_READ_DISCRETE_INPUTS:
        if (pdu.size() != 5 || !countWithin(pdu, MODBUS_MAX_READ_BITS))
            return BadValue;
        return std::nullopt;
    case MODBUS_FC_READ_HOLDING_REGISTERS:
    case MODBUS_FC_READ_INPUT_REGISTERS:
        if (pdu.size() != 5 || !countWithin(pdu, MODBUS_MAX_READ_REGISTERS))
            return BadValue;
        return std::nullopt;
    case MODBUS_FC_WRITE_SINGLE_COIL:
        // Only the length is checked; the coil's address and value go on to libmodbus.
        if (pdu.size() != 5)
            return BadValue;
        return std::nullopt;
    case MODBUS_FC_WRITE_SINGLE_REGISTER:
        // The length test must stay first, since address and value are read from bytes 1 to 4.
        if (pdu.size() != 5 || !holdingValueFits(qFromBigEndian<quint16>(pdu.data() + 1),
                                                 qFromBigEndian<quint16>(pdu.data() + 3)))
            return BadValue;
        return std::nullopt;
    case MODBUS_FC_WRITE_MULTIPLE_COILS: {
        // A PDU too short to hold a count gets 0, and multipleWellFormed then refuses it by its
        // size.
        const int count = pdu.size() >= 5 ? qFromBigEndian<quint16>(pdu.data() + 3) : 0;
        if (!multipleWellFormed(pdu, MODBUS_MAX_WRITE_BITS, (count + 7) / 8))
            return BadValue;
        return std::nullopt;
    }
    case MODBUS_FC_WRITE_MULTIPLE_REGISTERS: {
        const int count = pdu.size() >= 5 ? qFromBigEndian<quint16>(pdu.data() + 3) : 0;
        // Three registers need 6 data bytes and a PDU of 12. Past this check, the loop below can
        // read every value within the view.
        if (!multipleWellFormed(pdu, MODBUS_MAX_WRITE_REGISTERS, 2 * count))
            return BadValue;
        const int first = qFromBigEndian<quint16>(pdu.data() + 1);
        // All values are checked before libmodbus writes any, so one out of range leaves every
        // register as it was.
        for (int i = 0; i < count; ++i)
            if (!holdingValueFits(first + i, qFromBigEndian<quint16>(pdu.data() + 6 + 2 * i)))
                return BadValue;
        return std::nullopt;
    }
    // Device identification, 0x2B, does not get here: Simulator::reply answers it first.
    default:
        return MODBUS_EXCEPTION_ILLEGAL_FUNCTION;
    }
}
