// SPDX-License-Identifier: GPL-3.0-or-later
// The installed decoders as plain data: channels, options, annotation classes and rows, inputs and
// outputs, copied once from the library by whoever started it (this process or the decoder process).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace decode {

struct ChannelInfo {
    QString id;
    QString name;
    QString description;
};

struct OptionInfo {
    QString id;
    QString description;
    QVariant defaultValue; // QString, qint64 or double: values given must convert to this type
    QVariantList values;   // empty: any value of the type
};

struct RowInfo {
    QString id;
    QString description;
    std::vector<int> classes;
};

struct DecoderInfo {
    QString id;
    QString name;
    QString longName;
    QString description;
    std::vector<ChannelInfo> channels; // required
    std::vector<ChannelInfo> optionalChannels;
    std::vector<OptionInfo> options;
    QStringList annotationClasses; // class ids; the class number is the index
    QStringList annotationDescriptions;
    std::vector<RowInfo> rows; // a decoder without rows shows each class as a row of its own
    QStringList inputs;
    QStringList outputs;

    int RowCount() const;
    int RowOfClass(int annotationClass) const;
    QString RowDescription(int row) const;
};

// Sorted by id; empty until SetInstalledDecoders.
const std::vector<DecoderInfo>& InstalledDecoders();

// The first call sets the catalog for the process; later ones change nothing, since every start of
// the library finds the same decoders. Readers on other threads learn of it through a signal.
void SetInstalledDecoders(std::vector<DecoderInfo> decoders);

// nullptr when no decoder has this id.
const DecoderInfo* FindDecoder(const QString& id);

// Whether upper can read what lower writes.
bool CanStack(const DecoderInfo& lower, const DecoderInfo& upper);

} // namespace decode
