#include "payments/returns/Cnab240Return.h"

#include "foundation/Rotinas.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/types/Chunks.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <array>
#include <deque>
#include <exception>

namespace Cnab240Retorno {
namespace {

// What a batch header leaves for the details that follow it.
struct Batch {
    // The header's service type and payment form, read once (none before
    // the first batch header), and its bank: every record of the file names
    // the same bank at 1-3 (see checkStructure), so it is each detail's.
    std::optional<qint64> tipoServico, formaPagamento, codigoBanco;
    QString kind; // HSBC: "T" transfers, "D" payable items
};

// The fields of Registro that every line is read by, found when the code is
// built.
consteval const RecordField *registroField(std::string_view name)
{
    return &Registro.fields[std::size_t(Registro.indexOf(name))];
}
constexpr const RecordField *TipoRegistro = registroField("TIPO_REGISTRO");
constexpr const RecordField *Segmento = registroField("SEGMENTO");
constexpr const RecordField *Movimento = registroField("MOVIMENTO");
constexpr const RecordField *ComplementoJ = registroField("COMPLEMENTO_J");
constexpr const RecordField *CodigoBanco = registroField("CODIGO_BANCO");
constexpr const RecordField *TipoServico = registroField("TIPO_SERVICO");
constexpr const RecordField *FormaPagamento = registroField("FORMA_PAGAMENTO");
constexpr const RecordField *Ocorrencias[5] = {registroField(Occurrences[0]), registroField(Occurrences[1]),
                                               registroField(Occurrences[2]), registroField(Occurrences[3]),
                                               registroField(Occurrences[4])};

// The numbers, amounts and dates of its segment a detail's row reads, as the
// check of the detail's line read them (see KeptValue).
enum KeptField { KeptBanco, KeptConta, KeptValorDocumento, KeptValorPagamento, KeptVencimento, KeptPagamento, KeptFields };
using KeptValues = std::array<KeptValue, KeptFields>;

// A segment of the profile and the fields of its table a detail's row
// reads, found in the table once per reading (nullptr: a field the table
// leaves out, whose column stays empty).
struct SegmentFields {
    explicit SegmentFields(const Segment &s)
        : segment(&s), fornecedor(s.table.find("FORNECEDOR")), banco(s.table.find("BANCO")),
          agencia(s.table.find("AGENCIA")), digitoAgencia(s.table.find("DIGITO_AGENCIA")),
          conta(s.table.find("CONTA_CORRENTE")), digitoConta(s.table.find("DIGITO_CONTA_CORRENTE")),
          numeroPagamento(s.table.find("NUMERO_PAGAMENTO")), numeroTransferencia(s.table.find("NUMERO_TRANSFERENCIA")),
          valorDocumento(s.table.find("VALOR_DOCUMENTO")), valorPagamento(s.table.find("VALOR_PAGAMENTO")),
          valorDecimais(s.table.find("VALOR_DECIMAIS")), vencimento(s.table.find("DATA_VENCIMENTO")),
          pagamento(s.table.find("DATA_PAGAMENTO")),
          kept{banco, conta, valorDocumento, valorPagamento, vencimento, pagamento}
    {
    }
    // Keeps a value the check of a line read, when it is of a field the row reads.
    void keep(KeptValues &values, const RecordField &f, const KeptValue &value) const
    {
        for (std::size_t k = 0; k < KeptFields; ++k)
            if (kept[k] == &f)
                values[k] = value;
    }
    const Segment *segment;
    const RecordField *fornecedor, *banco, *agencia, *digitoAgencia, *conta, *digitoConta, *numeroPagamento,
        *numeroTransferencia, *valorDocumento, *valorPagamento, *valorDecimais, *vencimento, *pagamento;
    std::array<const RecordField *, KeptFields> kept; // by KeptField
};

std::vector<SegmentFields> segmentFields(const Profile &profile)
{
    return {profile.segments.begin(), profile.segments.end()};
}

const SegmentFields *findSegment(const std::vector<SegmentFields> &segments, QStringView code)
{
    for (const SegmentFields &segment : segments)
        if (code == QLatin1Char(segment.segment->code))
            return &segment;
    return nullptr;
}

bool isJ52(const Profile &profile, const ReturnRecord &record)
{
    if (record.rawView(Segmento) != QLatin1String("J") || record.rawView(ComplementoJ) != QLatin1String("52"))
        return false;
    switch (profile.j52) {
    case J52::NotRecognised: return false;
    case J52::BlankMovement: return record.rawView(Movimento) == QLatin1String(" ");
    case J52::Always: return true;
    }
    return false;
}

// A J-52 complement (a segment J with "52" at 18-19) that the profile reads
// as a payment all the same: it names no payment of its own, and its fields
// are the complement's (names, documents), not a payment's amounts and dates.
bool j52ReadAsPayment(const Profile &profile, const ReturnRecord &record)
{
    return profile.j52 == J52::NotRecognised && record.rawView(Segmento) == QLatin1String("J") &&
           record.rawView(ComplementoJ) == QLatin1String("52");
}

// The number looked up and the payment's number in the file; the digits the
// field holds after a run of blanks, which are not part of the number.
struct ItemKey {
    std::optional<QString> lookup;
    QString numeroPagamento;
    QString digitsAfterBlanks;
};

// The field's first word (the number written at its start) and the rest.
std::pair<QString, QString> firstWord(const QString &field)
{
    const QString text = field.trimmed();
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? std::pair{text, QString()} : std::pair{text.left(blank), text.mid(blank)};
}

// A field holding the number alone (digits within blanks), as most do, under
// a rule that reads its digits: the digits; none otherwise.
std::optional<QStringView> digitsAlone(ItemNumber rule, QStringView slice)
{
    const QStringView alone = ReturnRecord::trimmedView(slice);
    if (rule == ItemNumber::Plain || !ReturnRecord::isDigits(alone))
        return std::nullopt;
    return alone;
}

// The key of a field that does not hold its number alone (see digitsAlone).
ItemKey itemKey(ItemNumber rule, QStringView slice)
{
    const QString field = slice.toString();
    switch (rule) {
    case ItemNumber::Digits: {
        const auto [word, rest] = firstWord(field);
        const QString digits = ExtraiNumeros(word);
        if (digits.isEmpty())
            return {std::nullopt, digits, ExtraiNumeros(rest)};
        return {ConverteDigitosEmNumero(digits), digits, ExtraiNumeros(rest)};
    }
    case ItemNumber::DigitsAsNumber: {
        const auto [word, rest] = firstWord(field);
        const QString number = ConverteDigitosEmNumero(word);
        return {number, number, ExtraiNumeros(rest)};
    }
    case ItemNumber::Plain: {
        const QString text = field.trimmed();
        return {IntegerText(text), text};
    }
    }
    return {};
}

// The number a detail's field names to look up, with no text made but the
// number's for a field that holds it alone.
std::optional<QString> lookupNumber(ItemNumber rule, QStringView slice)
{
    if (const std::optional<QStringView> digits = digitsAlone(rule, slice))
        return ReturnRecord::withoutLeadingZeros(*digits).toString();
    return itemKey(rule, slice).lookup;
}

void fillAccount(ReturnRow &row, const ReturnRecord &segment, const SegmentFields &fields, const KeptValues &kept)
{
    const Segment &layout = *fields.segment;
    const bool accountRead = layout.display == Display::Account ||
                             (layout.display == Display::BarCodeBank && row.BANCO == layout.barCodeBank);
    if (accountRead) {
        row.AGENCIA = segment.textView(fields.agencia);
        row.DIGITO_AGENCIA = segment.textView(fields.digitoAgencia);
        row.CONTA_CORRENTE = segment.number(fields.conta, kept[KeptConta]);
        row.DIGITO_CONTA_CORRENTE = segment.textView(fields.digitoConta);
    }
    accountRead ? row.setAccountForm() : row.setNameForm();
}

// An amount of the segment (`field`: the one named, found beforehand); HSBC
// writes its decimals apart.
Currency segmentAmount(const ReturnRecord &segment, const SegmentFields &fields, std::string_view name,
                       const RecordField *field, const KeptValue &kept)
{
    if (field && !fields.valorDecimais)
        return segment.amount(*field, kept);
    // The engine tells about a field the table leaves out.
    return fields.valorDecimais ? segment.amount(name, "VALOR_DECIMAIS") : segment.amount(name);
}

} // namespace

bool RecordCarries(const ReturnRecord &record, const QString &code)
{
    for (std::string_view field : Occurrences)
        if (record.textView(field) == code)
            return true;
    return false;
}

namespace {

// The trailers' counts (the FEBRABAN positions every bank keeps).
inline constexpr auto TrailerLote = MakeReadRecord("Trailer de lote (retorno)", 240,
                                                   {RecordField::num("QUANTIDADE_REGISTROS", 18, 6)});
inline constexpr auto TrailerArquivo = MakeReadRecord("Trailer de arquivo (retorno)", 240,
                                                      {
                                                          RecordField::num("QUANTIDADE_LOTES", 18, 6),
                                                          RecordField::num("QUANTIDADE_REGISTROS", 24, 6),
                                                      });

QStringView typeOf(const QString &line)
{
    return QStringView(line).mid(7, 1);
}

// Whether line i names the bank at 1-3, read without decoding the line.
bool namesBank(const TextLines &lines, qsizetype i, QStringView bank)
{
    for (qsizetype k = 0; k < bank.size(); ++k)
        if (lines.at(i, k) != bank[k])
            return false;
    return true;
}

// A lote the bank refused: its number, its lines (header and trailer, from 1)
// and the codes of refusal of its header and of its trailer.
struct RefusedLote {
    QString numero;
    int first = 0;
    int last = 0;
    QStringList header;
    QStringList trailer;
};

// A return file is a file header, lotes (a lote header, its details, a lote
// trailer counting the lote's records) and a file trailer counting lotes and
// records; anything else is a damaged file. Returns the lotes the bank
// refused. Only the lotes' headers and trailers are decoded: of the other
// lines the pass reads the record's type (position 8) and bank.
std::vector<RefusedLote> checkStructure(ReturnContext &context, const TextLines &lines)
{
    const QString fileName = context.janela.arquivoRetorno();
    const int count = int(lines.size());
    const QString header = lines[0];
    if (typeOf(header) != QLatin1String("0"))
        ReturnFrame::damaged(context, 1, QStringLiteral("o primeiro registro não é o header de arquivo (tipo \"0\" na posição 8)."));
    int lotes = 0;
    int loteStart = 0; // line of the open lote's header, 0 when none is open
    // Every record names the bank at 1-3 as the file header does: a file
    // spliced from two banks' files would pay one bank's items by the other's.
    const QStringView bank = QStringView(header).left(3);
    std::vector<RefusedLote> refused;
    RefusedLote lote;
    QString text;
    for (int i = 1; i < count; ++i) {
        const int line = i + 1;
        const QChar type = lines.at(i, 7);
        if (!namesBank(lines, i, bank))
            ReturnFrame::damaged(context, line,
                                 QStringLiteral("o registro é do banco %1 (posições 1 a 3), mas o header de arquivo é "
                                                "do banco %2: o arquivo junta registros de bancos diferentes.")
                                     .arg(lines[i].left(3), bank.toString()));
        if (type == u'1') {
            if (loteStart)
                ReturnFrame::damaged(context, line, QStringLiteral("o lote da linha %1 não tem trailer de lote (tipo \"5\").").arg(loteStart));
            loteStart = line;
            ++lotes;
            lines.read(i, text);
            lote = RefusedLote{text.mid(3, 4), line, 0, OcorrenciasDeRecusa(text), {}};
        } else if (type == u'2' || type == u'3' || type == u'4') {
            if (!loteStart)
                ReturnFrame::damaged(context, line, QStringLiteral("registro de detalhe fora de um lote."));
        } else if (type == u'5') {
            if (!loteStart)
                ReturnFrame::damaged(context, line, QStringLiteral("trailer de lote sem o header do lote."));
            lines.read(i, text);
            ReturnFrame::checkTrailer(context, ReturnRecord(TrailerLote, text, {fileName, line}),
                                      "QUANTIDADE_REGISTROS", line - loteStart + 1, line,
                                      QStringLiteral("registros no lote"));
            loteStart = 0;
            lote.last = line;
            lote.trailer = OcorrenciasDeRecusa(text);
            if (!lote.header.isEmpty() || !lote.trailer.isEmpty())
                refused.push_back(lote);
        } else if (type == u'9') {
            if (line != count)
                ReturnFrame::damaged(context, line, QStringLiteral("o trailer de arquivo não é o último registro."));
            if (loteStart)
                ReturnFrame::damaged(context, line, QStringLiteral("o lote da linha %1 não tem trailer de lote (tipo \"5\").").arg(loteStart));
            lines.read(i, text);
            const ReturnRecord trailer(TrailerArquivo, text, {fileName, line});
            ReturnFrame::checkTrailer(context, trailer, "QUANTIDADE_LOTES", lotes, line, QStringLiteral("lotes"));
            ReturnFrame::checkTrailer(context, trailer, "QUANTIDADE_REGISTROS", count, line,
                                      QStringLiteral("registros no arquivo"));
        } else {
            ReturnFrame::damaged(context, line, QStringLiteral("tipo de registro \"%1\" desconhecido (posição 8).").arg(type));
        }
    }
    if (lines.at(count - 1, 7) != u'9')
        ReturnFrame::damaged(context, count,
                             QStringLiteral("falta o trailer de arquivo (tipo \"9\" na posição 8 do último registro); "
                                            "o arquivo está incompleto."));
    return refused;
}

// Whether a line (from 1) lies in a lote the bank refused.
bool inRefusedLote(const std::vector<RefusedLote> &refused, int line)
{
    for (const RefusedLote &lote : refused)
        if (line >= lote.first && line <= lote.last)
            return true;
    return false;
}

QString refusalText(const RefusedLote &lote)
{
    QStringList codes;
    if (!lote.header.isEmpty())
        codes << QStringLiteral("header do lote: ") + DescreveOcorrencias(lote.header);
    if (!lote.trailer.isEmpty())
        codes << QStringLiteral("trailer do lote: ") + DescreveOcorrencias(lote.trailer);
    return QStringLiteral("Lote %1 (linhas %2 a %3) recusado pelo banco (%4). Nenhum pagamento do lote foi lido.")
        .arg(lote.numero)
        .arg(lote.first)
        .arg(lote.last)
        .arg(codes.join(QStringLiteral("; ")));
}

// A file the bank refused whole: nothing of it is read.
[[noreturn]] void refusedFile(ReturnContext &context, const QStringList &codes)
{
    context.janela.setProcessaHabilitado(false);
    throw Exception(QStringLiteral("O banco recusou o arquivo de retorno %1.\nOcorrências do header de arquivo "
                                   "(posições 231 a 240): %2.\nNenhum pagamento do arquivo foi lido. Veja com o "
                                   "banco o motivo da recusa e envie a remessa de novo.")
                        .arg(context.janela.arquivoRetorno(), DescreveOcorrencias(codes)));
}

// A payment number read from the start of a field that holds more digits
// after a run of blanks.
QString numberFinding(const ReturnRecord &segment, int line, const QString &number, const QString &after)
{
    const RecordField *f = segment.field("NUMERO_PAGAMENTO");
    return QStringLiteral("Linha %1: as posições %2 a %3 trazem \"%4\"; o número do pagamento é %5, escrito no "
                          "início do campo; os algarismos %6 depois dos brancos não fazem parte dele.")
        .arg(line)
        .arg(f->first)
        .arg(f->last())
        .arg(segment.raw("NUMERO_PAGAMENTO"), number, after);
}

// Each lote trailer's sum against the amounts of the lote's details, by the
// profile's rules (see LoteSum), taken line by line in the pass that reads
// the details. What is wrong with a sum is told once every detail was read
// (finish()), so a detail's damaged value is told first, and of the sums the
// first in the file.
class LoteSums
{
public:
    LoteSums(ReturnContext &context, const Profile &profile) : context_(context)
    {
        for (const LoteSum &sum : profile.loteSums) {
            const RecordField *valor = sum.amounts.find("VALOR");
            const RecordField *alternativo = sum.amounts.find("VALOR_ALTERNATIVO");
            rules_.push_back({&sum, valor, alternativo ? alternativo : valor, sum.trailer.find("SOMATORIA")});
        }
    }
    bool active() const { return !rules_.empty() && !fault_; }
    void header() { lote_ = Lote{}; }
    // A detail whose segment the profile reads (`read`) or does not.
    void detail(const QString &line, const LinePlace &place, QStringView segment, bool read)
    {
        if (!active())
            return;
        if (!read) {
            // A complement carries no amount; a payment the profile does not
            // read leaves the lote's sum unknown.
            if (!QStringLiteral("BCDWZJ").contains(segment) || segment.size() != 1)
                lote_.summed = false;
            return;
        }
        const Rule *rule = find(segment);
        if (!rule || (lote_.rule && lote_.rule->sum->trailer.fields != rule->sum->trailer.fields)) {
            lote_.summed = false;
            return;
        }
        lote_.rule = rule;
        deferred([&] {
            const ReturnRecord amounts(rule->sum->amounts, line, place);
            // A blank amount states none (a complement read as a payment).
            // The tables hold these amounts alone, in this order: reading
            // them tells the first that cannot be read, as checking the
            // record's values would.
            const auto valor = [&amounts](const RecordField *f) {
                return amounts.textView(f).isEmpty() ? Currency() : amounts.amount(*f);
            };
            const Currency soma = valor(rule->valor);
            lote_.soma += soma;
            lote_.alternativa += rule->alternativo == rule->valor ? soma : valor(rule->alternativo);
        });
    }
    void trailer(const QString &line, const LinePlace &place)
    {
        if (active() && lote_.summed && lote_.rule)
            deferred([&] { check(ReturnRecord(lote_.rule->sum->trailer, line, place)); });
        lote_ = Lote{};
    }
    // The first fault of a sum, if there was one.
    void finish() const
    {
        if (fault_)
            std::rethrow_exception(fault_);
    }

private:
    struct Rule {
        const LoteSum *sum;
        const RecordField *valor, *alternativo, *somatoria;
    };
    struct Lote {
        const Rule *rule = nullptr; // of its first summed detail
        bool summed = true;         // every detail is one the rules sum, or a complement
        Currency soma, alternativa;
    };

    const Rule *find(QStringView code) const
    {
        for (const Rule &rule : rules_)
            if (code == QLatin1Char(rule.sum->segment))
                return &rule;
        return nullptr;
    }
    template <class Check>
    void deferred(Check check)
    {
        try {
            check();
        } catch (...) {
            fault_ = std::current_exception();
        }
    }
    void check(const ReturnRecord &trailer) const
    {
        if (trailer.textView(lote_.rule->somatoria).isEmpty())
            return;
        ReturnFrame::checkValues(context_, trailer);
        const Currency written = trailer.amount(*lote_.rule->somatoria);
        if (written == lote_.soma || written == lote_.alternativa)
            return;
        const RecordField *f = lote_.rule->somatoria;
        const auto valor = [](Currency c) { return FormatCurr(QStringLiteral("#,##0.00"), c); };
        const QString found = lote_.soma == lote_.alternativa
                                  ? valor(lote_.soma)
                                  : QStringLiteral("%1 (ou %2)").arg(valor(lote_.soma), valor(lote_.alternativa));
        ReturnFrame::damaged(context_, trailer.line(),
                             QStringLiteral("posições %1 a %2 (SOMATORIA) informa %3 como soma dos "
                                            "valores do lote, mas os registros do lote somam %4.")
                                 .arg(f->first)
                                 .arg(f->last())
                                 .arg(valor(written), found));
    }

    ReturnContext &context_;
    std::vector<Rule> rules_;
    Lote lote_;
    std::exception_ptr fault_;
};

// An accepted detail, read and checked before any look-up: its line (read
// again when its row is made, so the reading holds no line as text) and the
// numbers, amounts and dates its row takes, as the check read them.
struct Detail {
    const SegmentFields *layout;
    const Batch *batch;  // kept once per batch header (see Read)
    int line;            // from 0
    bool key;            // it names a number to look up (kept apart, in the details' order)
    bool complementJ52;  // a J-52 complement read as a payment: its values are not checked
    KeptValues values;   // none kept for such a complement
};

// The smallest chunk of details checked on a thread of its own (see
// checkDetails): below it a thread costs more than it saves.
constexpr std::size_t SmallestChunk = 2048;

// Checks every value of each detail and keeps the values its row reads. The
// details are independent of one another, so they are checked in chunks at
// once (nothing allocated: the chunks would wait on one another for memory);
// the first detail that cannot be read, in the file's order, is the error, as
// if they had been read one by one.
void checkDetails(ReturnContext &context, const TextLines &lines, const QString &fileName,
                  std::vector<Detail> &details)
{
    try {
        ForEachChunk(details.size(), ChunkCount(details.size(), SmallestChunk),
                     [&](std::size_t, std::size_t begin, std::size_t end) {
                         QString line;
                         // A name of its own: every record copies it, and a
                         // name shared by the chunks would be counted by all.
                         LinePlace place{QString(fileName.constData(), fileName.size()), 0};
                         for (std::size_t i = begin; i < end; ++i) {
                             Detail &detail = details[i];
                             lines.read(detail.line, line);
                             place.line = detail.line + 1;
                             const SegmentFields &layout = *detail.layout;
                             ReturnRecord(Registro, line, place).checkValues();
                             if (!detail.complementJ52)
                                 ReturnRecord(layout.segment->table, line, place)
                                     .checkValues([&](const RecordField &f, const KeptValue &value) {
                                         layout.keep(detail.values, f, value);
                                     });
                         }
                     });
    } catch (const FixedRecordError &) {
        context.janela.setProcessaHabilitado(false);
        throw;
    }
}

} // namespace

void Read(ReturnContext &context, const Profile &profile, Confirmation &confirmation)
{
    confirmation.prepare(context);
    const TextLines lines = ReturnFrame::begin(context);
    const QString fileName = context.janela.arquivoRetorno();
    const QString header = lines.value(0);
    if (typeOf(header) == QLatin1String("0") && header.mid(142, 1) == QLatin1String("1"))
        ReturnFrame::refuseRemittance();
    if (profile.bank != 0 && typeOf(header) == QLatin1String("0"))
        ReturnFrame::checkBank(context, ReturnRecord(Registro, header, {fileName, 1}), "CODIGO_BANCO", profile.bank);
    if (typeOf(header) == QLatin1String("0"))
        if (const QStringList codes = OcorrenciasDeRecusa(header); !codes.isEmpty())
            refusedFile(context, codes);
    ReturnFrame::checkWidths(context, lines, 240);
    const std::vector<RefusedLote> refused = checkStructure(context, lines);
    confirmation.start(context, header, {fileName, 1});

    // Every accepted detail, its batch and where it lies, and the number it
    // names; the lotes' sums. What a batch header or a lote sum holds is read
    // here, line by line; each detail's own values are checked afterwards
    // (checkDetails).
    const std::vector<SegmentFields> segments = segmentFields(profile);
    LoteSums sums(context, profile);
    std::vector<Detail> details;
    details.reserve(std::size_t(lines.size()));
    // The numbers are looked up in pieces as the pass finds them, while the
    // pass goes on and the details are checked.
    LookupsAhead matches(context.lookups, context.lookupPiece);
    std::deque<Batch> batches(1); // what each batch header leaves; the first: none yet
    QString line;
    LinePlace place{fileName, 0}; // one for the pass: no copy of the file's name per line
    // A batch header that cannot be read stops the pass; a detail before it
    // that cannot be read is told first.
    std::exception_ptr headerFault;
    for (qsizetype next = 1; next < lines.size(); ++next) {
        place.line = int(next + 1);
        if (inRefusedLote(refused, place.line))
            continue; // the bank's own refusal tells what is wrong with it
        lines.read(next, line);
        const ReturnRecord record(Registro, line, place);
        const QStringView type = record.rawView(TipoRegistro);
        if (type == QLatin1String("1")) {
            try {
                ReturnFrame::checkValues(context, record);
            } catch (const FixedRecordError &) {
                headerFault = std::current_exception();
                break;
            }
            Batch batch = batches.back();
            batch.tipoServico = record.number(TipoServico);
            batch.formaPagamento = record.number(FormaPagamento);
            batch.codigoBanco = record.number(CodigoBanco);
            if (profile.transferBatches)
                batch.kind = record.textView(TipoServico) == QLatin1String("50") ? QStringLiteral("T")
                                                                                 : QStringLiteral("D");
            batches.push_back(std::move(batch));
            sums.header();
        } else if (type == QLatin1String("5")) {
            sums.trailer(line, place);
        }
        if (type != QLatin1String("3"))
            continue;
        const QStringView code = record.rawView(Segmento);
        const SegmentFields *layout = findSegment(segments, code);
        const bool j52ReadAsOne = j52ReadAsPayment(profile, record);
        sums.detail(line, place, code, layout && !isJ52(profile, record) && !j52ReadAsOne);
        if (!layout || isJ52(profile, record))
            continue;
        Detail detail{layout, &batches.back(), int(next), false, j52ReadAsOne, {}};
        const ReturnRecord segment(layout->segment->table, line, place);
        std::optional<ReturnKey> key;
        if (detail.batch->kind == QLatin1String("T")) {
            if (auto number = IntegerText(segment.textView(layout->numeroTransferencia).toString()))
                key = ReturnKey{ReturnKey::Kind::Transfer, std::move(*number)};
        } else {
            if (auto number = lookupNumber(profile.itemNumber, segment.rawView(layout->numeroPagamento)))
                key = ReturnKey{ReturnKey::Kind::Item, std::move(*number)};
        }
        if (key) {
            matches.add(std::move(*key));
            detail.key = true;
        }
        details.push_back(detail);
    }
    matches.close();
    checkDetails(context, lines, fileName, details);
    if (headerFault)
        std::rethrow_exception(headerFault);
    sums.finish();

    QStringList refusals;
    for (const RefusedLote &lote : refused)
        refusals << refusalText(lote);
    QStringList findings = refusals;
    // Each thread making rows reads its lines into a line and place of its
    // own (see checkDetails for the name's copy), each in a cache line of
    // its own, as every row writes them.
    struct alignas(64) RowSource {
        QString line;
        LinePlace place;
    };
    std::vector<RowSource> sources;
    for (std::size_t m = 0; m < ReturnFrame::RowMakers; ++m)
        sources.push_back({QString(), {QString(fileName.constData(), fileName.size()), 0}});
    const std::size_t posted = ReturnFrame::matchAndPost(
        context, details, matches, confirmation.rowsApart(), findings,
        [&](ReturnRow &row, QString &finding, qint64 id, const Detail &detail, const std::optional<ReturnMatch> &match,
            std::size_t maker) {
        QString &rowLine = sources[maker].line;
        LinePlace &rowPlace = sources[maker].place;
        lines.read(detail.line, rowLine);
        rowPlace.line = detail.line + 1;
        const ReturnRecord record(Registro, rowLine, rowPlace);
        const SegmentFields &fields = *detail.layout;
        const ReturnRecord segment(fields.segment->table, rowLine, rowPlace);
        confirmation.detail(context, record);
        if (!match)
            return false;
        const bool transfer = detail.batch->kind == QLatin1String("T");
        row.ID = id;
        row.FORNECEDOR = segment.textView(fields.fornecedor);
        row.BANCO = segment.number(fields.banco, detail.values[KeptBanco]);
        fillAccount(row, segment, fields, detail.values);
        // The payment's number as the file writes it (see ItemKey).
        const QStringView numberField = segment.rawView(fields.numeroPagamento);
        const std::optional<QStringView> digits = digitsAlone(profile.itemNumber, numberField);
        const ItemKey key = digits ? ItemKey() : itemKey(profile.itemNumber, numberField);
        if (digits)
            row.NUMERO_PAGAMENTO = profile.itemNumber == ItemNumber::Digits ? *digits : ReturnRecord::withoutLeadingZeros(*digits);
        else
            row.NUMERO_PAGAMENTO = key.numeroPagamento;
        row.VALOR_DOCUMENTO = segmentAmount(segment, fields, "VALOR_DOCUMENTO", fields.valorDocumento,
                                            detail.values[KeptValorDocumento]);
        row.VALOR_PAGAMENTO = segmentAmount(segment, fields, "VALOR_PAGAMENTO", fields.valorPagamento,
                                            detail.values[KeptValorPagamento]);
        if (profile.transferBatches) {
            row.TIPO = detail.batch->kind;
            row.TIPO_DOCUMENTO = detail.batch->tipoServico;
        } else {
            row.TIPO = QStringLiteral("D");
            row.TIPO_DOCUMENTO = 0;
        }
        row.FORMA_PAGAMENTO = detail.batch->formaPagamento;
        row.DATA_VENCIMENTO = segment.date(fields.vencimento, detail.values[KeptVencimento]);
        for (int i = 0; i < profile.occurrenceCount; ++i)
            row.IR[i] = record.textView(Ocorrencias[i]);
        if (transfer) {
            SetNumberText(row.NUMERO_TITULO, match->idItemPagamentoTransf);
            row.ID_TITULO_PAGAR_MODALIDADE = 0;
        } else {
            SetNumberText(row.NUMERO_TITULO, match->sequencialTituloPagar);
            row.ID_TITULO_PAGAR_MODALIDADE = match->idTituloPagarModalidade;
        }
        if (segment.hasDate(fields.pagamento, detail.values[KeptPagamento]))
            confirmation.classify(row, segment);
        row.CODIGO_BANCO = detail.batch->codigoBanco;
        if (!key.digitsAfterBlanks.isEmpty())
            finding = numberFinding(segment, segment.line(), key.numeroPagamento, key.digitsAfterBlanks);
        return true;
    });
    confirmation.finish(context);
    if (!refusals.isEmpty() && posted == 0)
        context.janela.setProcessaHabilitado(false); // the bank refused all there was to process
    context.janela.setAvisos(findings);
    if (!refusals.isEmpty())
        Dialogs::MessageDlg(QStringLiteral("O banco recusou lotes deste arquivo de retorno:\n%1\nOs pagamentos dos "
                                           "lotes aceitos estão na lista. Veja com o banco o motivo da recusa e envie "
                                           "de novo os pagamentos recusados.")
                                .arg(refusals.join(u'\n')),
                            MsgDlgType::Warning, mbOK);
}

void PaymentConfirmation::start(ReturnContext &context, const QString &, const LinePlace &)
{
    context.janela.setTipoConfirmacao(0);
    context.janela.setLegenda(LegendaPagamentos);
}

void PaymentConfirmation::classify(ReturnRow &row, const ReturnRecord &segment)
{
    const QStringView ir1 = row.IR[0].view();
    if (ir1 == QLatin1String("00") || ir1 == QLatin1String("BD")) {
        ReturnFrame::confirm(row, segment.date("DATA_PAGAMENTO"));
        if (setsAgendamento_)
            row.AGENDAMENTO = ir1 == QLatin1String("BD") ? 1 : 0;
    } else {
        ReturnFrame::reject(row);
        if (setsAgendamento_)
            row.AGENDAMENTO = 0;
    }
}

void PaymentConfirmation::finish(ReturnContext &context)
{
    ReturnFrame::finish(context, true);
}

} // namespace Cnab240Retorno
