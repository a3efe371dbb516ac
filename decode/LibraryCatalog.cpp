// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/LibraryCatalog.h"

#include <libsigrokdecode/libsigrokdecode.h>

#include <algorithm>

namespace decode {
namespace {

// Copies the library's decoder descriptions into Qt values that hold no pointer into library
// memory. CatalogFromLibrary walks the loaded decoders, Copy turns each into a DecoderInfo, and
// ForEach and the small converters handle the C lists and texts inside it. Null texts become null
// strings and null lists become empty ones, so absent fields need no special case.
QString Text(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// The QVariant type chosen here matters later: Typed in StackCheck.cpp converts given values to
// the type of the option's default. A GVariant of another type yields an invalid QVariant, and
// with such a default Typed refuses every value.
QVariant FromVariant(GVariant* value)
{
    if (!value)
        return {};
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
        return Text(g_variant_get_string(value, nullptr));
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT64))
        return QVariant::fromValue<qint64>(g_variant_get_int64(value));
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_DOUBLE))
        return g_variant_get_double(value);
    return {};
}

template <typename T, typename F>
void ForEach(const GSList* list, F&& take)
{
    for (const GSList* item = list; item; item = item->next)
        take(static_cast<T*>(item->data));
}

std::vector<ChannelInfo> Channels(const GSList* list)
{
    std::vector<ChannelInfo> channels;
    ForEach<const srd_channel>(list, [&](const srd_channel* c) {
        channels.push_back({Text(c->id), Text(c->name), Text(c->desc)});
    });
    return channels;
}

QStringList Strings(const GSList* list)
{
    QStringList strings;
    ForEach<const char>(list, [&](const char* s) { strings << Text(s); });
    return strings;
}

DecoderInfo Copy(const srd_decoder& d)
{
    DecoderInfo info;
    info.id = Text(d.id);
    info.name = Text(d.name);
    info.longName = Text(d.longname);
    info.description = Text(d.desc);
    info.channels = Channels(d.channels);
    info.optionalChannels = Channels(d.opt_channels);
    ForEach<const srd_decoder_option>(d.options, [&](const srd_decoder_option* o) {
        OptionInfo option{Text(o->id), Text(o->desc), FromVariant(o->def), {}};
        ForEach<GVariant>(o->values, [&](GVariant* v) { option.values << FromVariant(v); });
        info.options.push_back(option);
    });
    // Each class is an array of two texts: its id and its description.
    ForEach<char*>(d.annotations, [&](char** texts) {
        // Both lists grow together, so one class number indexes the id and the description alike.
        info.annotationClasses << Text(texts[0]);
        info.annotationDescriptions << Text(texts[1]);
    });
    ForEach<const srd_decoder_annotation_row>(d.annotation_rows, [&](const srd_decoder_annotation_row* r) {
        RowInfo row{Text(r->id), Text(r->desc), {}};
        // The list's data pointers hold the class numbers themselves, not addresses, so they are
        // unpacked with GPOINTER_TO_INT and never dereferenced.
        for (const GSList* c = r->ann_classes; c; c = c->next)
            row.classes.push_back(GPOINTER_TO_INT(c->data));
        info.rows.push_back(row);
    });
    info.inputs = Strings(d.inputs);
    info.outputs = Strings(d.outputs);
    return info;
}

} // namespace

std::vector<DecoderInfo> CatalogFromLibrary()
{
    std::vector<DecoderInfo> decoders;
    ForEach<const srd_decoder>(srd_decoder_list(), [&](const srd_decoder* d) { decoders.push_back(Copy(*d)); });
    std::sort(decoders.begin(), decoders.end(), [](const DecoderInfo& a, const DecoderInfo& b) { return a.id < b.id; });
    return decoders;
}

} // namespace decode
