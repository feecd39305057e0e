#pragma once
// Names of colour primaries, transfer functions and YCbCr matrices for the
// code points of ISO/IEC 23091-2 (the numbers 'colr' nclx/nclc boxes and
// FFmpeg's AVColor* enums use). Empty for unspecified or unknown codes.

#include <QString>

namespace tagmoor::media {

QString colorPrimariesName(int code);    // 1 → "ITU_R_709_2", 9 → "ITU_R_2020", 12 → "P3_D65"
QString transferFunctionName(int code);  // 1 → "ITU_R_709_2", 16 → "SMPTE_ST_2084_PQ", 18 → "ITU_R_2100_HLG"
QString yCbCrMatrixName(int code);       // 1 → "ITU_R_709_2", 6 → "ITU_R_601_4", 9 → "ITU_R_2020"

} // namespace tagmoor::media
