#pragma once
// Decoding of movie user-data atoms: QuickTime '\xA9xyz' text atoms (a list of
// language-coded strings) and the 3GPP boxes (titl, dscp, cprt, perf, auth,
// gnre, rtng, clsf, kywd, loci, albm, yrrc, date).

#include "platform/media/MetadataItem.h"

#include <optional>

namespace tagmoor::media {

// True for the 3GPP asset-information box types read into the "uiso" key space.
bool isIsoUserDataType(const QByteArray &type);

// Items of one user-data atom (type, payload after its header); several for a
// QuickTime text atom with more than one language, none for an empty atom.
// 3GPP box types become "uiso/<type>"; the same types in the QuickTime text
// layout (16-bit length, language, text) become "udta/<type>" ("udta/date").
MetadataItemList decodeUserDataAtom(const QByteArray &type, const QByteArray &payload);

// ISO 6709 text "+33.9951-118.4762+012.300/" for degrees and metres.
QString iso6709(double latitude, double longitude, std::optional<double> altitude);

} // namespace tagmoor::media
