#pragma once

#include "platform/db/DataSet.h"

// A table kept in memory, with the fields, navigation, editing and events of a
// Query (grids, reports and look-ups take either):
//
//     MemTable t;
//     t.AddField("CODIGO", FieldType::Integer);
//     t.AddField("NOME", FieldType::String, 60);
//     t.CreateDataSet();
//     t.Append();
//     t.FieldByName("CODIGO").SetAsInteger(1);
//     t.Post();
//
// Fields are declared while the table is closed. Post and Delete change the
// records at once (cached updates may be turned on to get CancelUpdates).
// Closing the table drops its records.
class MemTable : public DataSet
{
public:
    explicit MemTable(QObject *parent = nullptr);
    ~MemTable() override;

    Field &AddField(const QString &name, FieldType type, int size = 0, bool required = false);
    void ClearFields();
    void CreateDataSet() { Open(); }
    void EmptyTable(); // removes every record (the table stays open)
    // Appends whole records at once (see DataSet::appendRecords): a reading
    // of thousands of rows posts them in one go, packed, each record made by
    // `next` as it is appended.
    void AppendRecords(std::vector<std::vector<Variant>> records) { appendRecords(std::move(records)); }
    void AppendRecords(const NextRecord &next, std::size_t expected = 0) { appendRecords(next, expected); }
    // The same, each record written straight into its packed form
    // (DataSet::PackedWriter), no Variant made for its values.
    void AppendPacked(const NextPacked &next, std::size_t expected = 0) { appendPacked(next, expected); }
    // The same, each record written beforehand by a writer of this table,
    // on whatever thread (see DataSet::appendWritten).
    void AppendWritten(const NextWritten &next, std::size_t expected = 0) { appendWritten(next, expected); }

protected:
    void openData() override;
};
