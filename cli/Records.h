// SPDX-License-Identifier: GPL-3.0-or-later
// Results for programs: rows of named fields written as one JSON array of objects, or as CSV
// with a header line.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace cli {

struct Records {
    QStringList Fields;
    std::vector<QVariantList> Rows; // a value per field: null, a number, a text or a list of texts

    void Add(QVariantList row) { Rows.push_back(std::move(row)); }
};

// Numbers in the shortest form that reads back exactly, null for a null value.
QByteArray RecordsJson(const Records& records);
// The same rows, a null value empty; fields holding lists are left out.
QByteArray RecordsCsv(const Records& records);

} // namespace cli
