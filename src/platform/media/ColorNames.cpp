/*
 * Turns numeric colour codes into name strings with three stateless switches, which trackOf in
 * FfmpegProbe.cpp fills from a video stream's codec parameters. Each table gives a number its own
 * meaning, so the codes must not be mixed up: 6 is SMPTE_C as primaries, ITU_R_709_2 as transfer
 * function and ITU_R_601_4 as matrix.
 */
#include "platform/media/ColorNames.h"

namespace tagmoor::media {

QString colorPrimariesName(int code)
{
    switch (code) {
    case 1: return QStringLiteral("ITU_R_709_2");
    case 5: return QStringLiteral("EBU_3213");
    case 6: return QStringLiteral("SMPTE_C");
    case 7: return QStringLiteral("SMPTE_C");  // SMPTE 240M shares the SMPTE C primaries
    case 9: return QStringLiteral("ITU_R_2020");
    case 11: return QStringLiteral("DCI_P3");
    case 12: return QStringLiteral("P3_D65");
    case 22: return QStringLiteral("JEDEC_P22");
    default: return {};
    }
}

QString transferFunctionName(int code)
{
    switch (code) {
    case 1:
    case 6:   // SMPTE 170M uses the BT.709 curve
    case 14:  // BT.2020 10-bit: same curve
    case 15:  // BT.2020 12-bit
        // One curve, two names: 1 and 6 give ITU_R_709_2, while 14 and 15 give ITU_R_2020.
        return code >= 14 ? QStringLiteral("ITU_R_2020") : QStringLiteral("ITU_R_709_2");
    // Codes 4 and 5 return the same text, so the exponent is lost to the caller.
    case 4: return QStringLiteral("UseGamma");  // gamma 2.2
    case 5: return QStringLiteral("UseGamma");  // gamma 2.8
    case 7: return QStringLiteral("SMPTE_240M_1995");
    case 8: return QStringLiteral("Linear");
    case 13: return QStringLiteral("IEC_sRGB");
    case 16: return QStringLiteral("SMPTE_ST_2084_PQ");
    case 17: return QStringLiteral("SMPTE_ST_428_1");
    case 18: return QStringLiteral("ITU_R_2100_HLG");
    default: return {};
    }
}

QString yCbCrMatrixName(int code)
{
    switch (code) {
    case 1: return QStringLiteral("ITU_R_709_2");
    case 5:  // BT.470 BG: the BT.601 matrix
    case 6: return QStringLiteral("ITU_R_601_4");
    case 7: return QStringLiteral("SMPTE_240M_1995");
    case 9: return QStringLiteral("ITU_R_2020");
    default: return {};
    }
}

} // namespace tagmoor::media
