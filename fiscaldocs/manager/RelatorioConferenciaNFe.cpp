/*
 * Prints the chosen notes for checking, each followed by its items and its instalments. The
 * constructor opens the note query and builds the bands; the item and instalment queries stay
 * closed until a note is about to print, when its hook reopens both on that note's id. Tarja may
 * replace the title wording between construction and printing.
 */
#include "fiscaldocs/manager/RelatorioConferenciaNFe.h"

#include "fiscaldocs/manager/ConsultaRelatorio.h"
#include "platform/db/Query.h"

namespace {

// The notes of IN-list 5.
const char *const SqlNotas = R"(
SELECT nf.id_nota_fiscal, nf.numero_documento, nf.serie, nf.situacao, nf.data_emissao, nf.chave_acesso, nf.valor_total,
       ent.nome AS destinatario
  FROM kavro_nfe.vw_nfe2 v
  JOIN kavro_nfe.nota_fiscal nf ON nf.id_nota_fiscal = v.id_nota_fiscal
  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest
 WHERE nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 5)
 ORDER BY nf.numero_documento, nf.id_nota_fiscal
)";

// The total falls back to quantity times unit price when none is stored: 3 at 2.50 gives 7.50. It
// stays null if one of the factors is null too.
const char *const SqlItens = R"(
SELECT numero_item, codigo_produto, descricao, cfop, unidade_medida, quantidade, valor_unitario,
       coalesce(valor_total, quantidade * valor_unitario) AS valor_total
  FROM kavro_nfe.item_nota
 WHERE id_nota_fiscal = :id_nota_fiscal
 ORDER BY numero_item, id_item_nota
)";

// Instalments print by due date, and by number when two fall on the same day.
const char *const SqlFaturas = R"(
SELECT numero, data_vencimento, valor
  FROM kavro_nfe.nota_fiscal_duplicata
 WHERE id_nota_fiscal = :id_nota_fiscal
 ORDER BY data_vencimento, numero
)";

// Moves a child query to another note. Both child queries name their parameter id_nota_fiscal,
// which is what lets them share this helper; closing first drops the previous note's rows.
void reabrePara(Query &q, const Variant &idNota)
{
    q.Close();
    q.ParamByName(QStringLiteral("id_nota_fiscal")).SetValue(idNota);
    q.Open();
}

} // namespace

TRelatorioConferenciaNFe::TRelatorioConferenciaNFe(const QString &titulo)
    : Q_DanfeConferencia(ConsultaRelatorio(SqlNotas)), Q_DanfeConferenciaItem(ConsultaRelatorio(SqlItens)), Q_DanfeConferenciaFatura(ConsultaRelatorio(SqlFaturas))
{
    title = titulo;
    QRLabel1->caption = title;
    // Reads IN-list 5 at this moment, so the caller must have filled it before constructing the
    // report.
    Q_DanfeConferencia->Open();
    notas_ = std::make_unique<DataSetRowSource>(*Q_DanfeConferencia);
    itens_ = std::make_unique<DataSetRowSource>(*Q_DanfeConferenciaItem);
    faturas_ = std::make_unique<DataSetRowSource>(*Q_DanfeConferenciaFatura);
    source = notas_.get();
    beforePrint = [this](Report &) { RelatorioBeforePrint(); };

    ppTitleBand1 = addBand(ReportBandType::Title, 12, QStringLiteral("ppTitleBand1"));
    // Default wording; Tarja changes these captions, so the labels are kept as members.
    ppLabel75 = ppTitleBand1->addLabel(QStringLiteral("Documento"), 0, 1, 60, 9);
    ppLabel76 = ppTitleBand1->addLabel(QStringLiteral("para"), 62, 1, 60, 9);
    ppLabel77 = ppTitleBand1->addLabel(QStringLiteral("Conferência"), 124, 1, 66, 9);
    for (ReportLabel *l : {ppLabel75, ppLabel76, ppLabel77}) {
        l->font.setPointSize(16);
        l->font.setBold(true);
        l->alignment = ReportAlignment::Center;
    }

    ppDetailBand1 = addBand(ReportBandType::Detail, 12, QStringLiteral("ppDetailBand1"));
    ppDetailBand1->addLabel(QStringLiteral("NF-e"), 0, 1, 12, 5);
    ppDetailBand1->addField(QStringLiteral("numero_documento"), 13, 1, 25, 5);
    ppDetailBand1->addLabel(QStringLiteral("Série"), 40, 1, 12, 5);
    ppDetailBand1->addField(QStringLiteral("serie"), 53, 1, 10, 5);
    ppDetailBand1->addLabel(QStringLiteral("Emissão"), 65, 1, 18, 5);
    ppDetailBand1->addField(QStringLiteral("data_emissao"), 84, 1, 35, 5);
    ppDetailBand1->addField(QStringLiteral("situacao"), 112, 1, 8, 5);
    ppDetailBand1->addLabel(QStringLiteral("Valor"), 122, 1, 14, 5);
    ppDetailBand1->addField(QStringLiteral("valor_total"), 137, 1, 40, 5);
    ppDetailBand1->addField(QStringLiteral("destinatario"), 0, 6, 120, 5);
    ppDetailBand1->addField(QStringLiteral("chave_acesso"), 122, 6, 68, 5);
    // Attached to ppDetailBand1, the note's band, although the method is named after
    // ppDetailBand2: it has to run once per note, before the items are walked.
    ppDetailBand1->beforePrint = [this](ReportBand &, bool &) { ppDetailBand2BeforePrint(); };

    ppDetailBand2 = addBand(ReportBandType::SubDetail, 5, QStringLiteral("ppDetailBand2"));
    ppDetailBand2->source = itens_.get();
    ppDetailBand2->addField(QStringLiteral("numero_item"), 4, 0, 10, 5);
    ppDetailBand2->addField(QStringLiteral("codigo_produto"), 15, 0, 20, 5);
    ppDetailBand2->addField(QStringLiteral("descricao"), 36, 0, 70, 5);
    ppDetailBand2->addField(QStringLiteral("cfop"), 107, 0, 12, 5);
    ppDetailBand2->addField(QStringLiteral("quantidade"), 120, 0, 20, 5);
    ppDetailBand2->addField(QStringLiteral("valor_unitario"), 141, 0, 22, 5);
    ppDetailBand2->addField(QStringLiteral("valor_total"), 164, 0, 26, 5);

    // A sub-detail band in spite of its name: it prints one line per instalment, each with its own
    // "Parcela" label.
    ppGroupHeaderBand2 = addBand(ReportBandType::SubDetail, 5, QStringLiteral("ppGroupHeaderBand2"));
    ppGroupHeaderBand2->source = faturas_.get();
    ppGroupHeaderBand2->addLabel(QStringLiteral("Parcela"), 4, 0, 16, 5);
    ppGroupHeaderBand2->addField(QStringLiteral("numero"), 21, 0, 20, 5);
    ppGroupHeaderBand2->addField(QStringLiteral("data_vencimento"), 42, 0, 30, 5);
    ppGroupHeaderBand2->addField(QStringLiteral("valor"), 73, 0, 30, 5);
}

// Defined where Query is a complete type, as the unique_ptr members need in order to delete it.
TRelatorioConferenciaNFe::~TRelatorioConferenciaNFe() = default;

// Changes the captions alone, leaving font and alignment as built. Call it before printing, since
// the title band takes whatever the labels hold by then.
void TRelatorioConferenciaNFe::Tarja(const QString &l75, const QString &l76, const QString &l77)
{
    ppLabel75->caption = l75;
    ppLabel76->caption = l76;
    ppLabel77->caption = l77;
}

void TRelatorioConferenciaNFe::RelatorioBeforePrint()
{
    CarregaLogotipo();
}

// Loads both child sets, the instalments through the method below, as the instalment band has no
// hook of its own.
void TRelatorioConferenciaNFe::ppDetailBand2BeforePrint()
{
    const Variant id = Q_DanfeConferencia->FieldByName(QStringLiteral("id_nota_fiscal")).Value();
    reabrePara(*Q_DanfeConferenciaItem, id);
    ppGroupHeaderBand2BeforePrint();
}

// Takes the id from the note dataset's current row, so it must run while that row is the note
// being printed.
void TRelatorioConferenciaNFe::ppGroupHeaderBand2BeforePrint()
{
    reabrePara(*Q_DanfeConferenciaFatura, Q_DanfeConferencia->FieldByName(QStringLiteral("id_nota_fiscal")).Value());
}
