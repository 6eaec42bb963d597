/*
 * Turns the cheques selected in the cheque window into payment receipts. The form asks for a
 * printer, collects the movement keys of the selected rows and builds a report that lives for one
 * click. The report's constructor only binds parameters and lays out the band, storing a closure
 * beside each computed label. The query is opened when the report starts, and before each band
 * prints the closures run against the current row to fill the captions, so no field may be read
 * earlier than that.
 */
#include "boleto/cheque/U_Relatorio_Recibo.h"

#include "boleto/matricial/ImpressaoDuplicatas.h"
#include "boleto/cheque/U_Impressao_Cheque_Ostrile.h"
#include "foundation/Extenso.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QPrinterInfo>

namespace {

// One row per chosen cheque: the sums of its payments of titles of the
// company, or the cheque itself when it paid no title.
constexpr const char *SqlRecibo = R"(
SELECT m.sequencial_movimento_bancario, m.codigo_especie_movimento, m.documento, m.data,
       SUM(p.valor_bruto) AS valor_bruto, SUM(p.acrescimo1) AS acrescimo1, SUM(p.acrescimo2) AS acrescimo2,
       SUM(p.desconto1) AS desconto1, SUM(p.desconto2) AS desconto2, SUM(p.valor_liquido) AS valor_liquido,
       m.valor AS liquido,
       kavro_fin.descricao_titulo(t.sequencial_titulo_pagar) AS razao_social,
       f.endereco || COALESCE(', ' || f.numero, '') AS endereco, f.uf, f.cidade, f.cgc,
       e.razao_social AS razao_social_empresa, e.cidade AS cidade_empresa,
       kavro_fin.f_titulos_pagos_cheque(m.sequencial_movimento_bancario) AS relacao_titulos,
       b.codigo_banco || ' - ' || b.nome AS nome_banco
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_fin.pagamento_titulo p ON p.sequencial_movimento_bancario = m.sequencial_movimento_bancario
  JOIN kavro_fin.titulo_pagar t ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
  LEFT JOIN kavro_fin.especie_titulo et ON et.sequencial_especie_titulo = t.sequencial_especie_titulo
  LEFT JOIN kavro_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
  JOIN kavro_fis.empresa e ON e.codigo_empresa = t.codigo_empresa
  JOIN kavro_fin.conta_corrente cc ON cc.sequencial_conta_corrente = m.sequencial_conta_corrente
  JOIN kavro_fin.banco b ON b.codigo_banco = cc.codigo_banco
 WHERE ((COALESCE(et.codigo_especie, '') <> 'REC' AND COALESCE(t.origem, '') <> 'F') OR t.origem = 'F')
   AND t.codigo_empresa = :empresa
   AND m.sequencial_conta_corrente = :conta
   AND m.sequencial_movimento_bancario = ANY (string_to_array(:movimentos, ',')::numeric[])
   AND (COALESCE((SELECT k.obrigatorio_banco_pagar FROM kavro.config_kavro k LIMIT 1), 0) <> 1
        OR t.codigo_banco IS NOT NULL)
 GROUP BY m.sequencial_movimento_bancario, m.codigo_especie_movimento, m.documento, m.data, m.valor,
          kavro_fin.descricao_titulo(t.sequencial_titulo_pagar), f.endereco, f.numero, f.uf, f.cidade, f.cgc,
          e.razao_social, e.cidade, b.codigo_banco, b.nome
UNION ALL
SELECT m.sequencial_movimento_bancario, m.codigo_especie_movimento, m.documento, m.data,
       m.valor, 0, 0, 0, 0, m.valor, m.valor, m.nominal, '', '', '', '',
       e.razao_social, e.cidade,
       kavro_fin.f_titulos_pagos_cheque(m.sequencial_movimento_bancario),
       b.codigo_banco || ' - ' || b.nome
  FROM kavro_fin.movimento_bancario m
  JOIN kavro_fis.empresa e ON e.codigo_empresa = :empresa2
  JOIN kavro_fin.conta_corrente cc ON cc.sequencial_conta_corrente = m.sequencial_conta_corrente
  JOIN kavro_fin.banco b ON b.codigo_banco = cc.codigo_banco
 WHERE m.sequencial_conta_corrente = :conta2
   AND m.sequencial_movimento_bancario = ANY (string_to_array(:movimentos2, ',')::numeric[])
   AND NOT EXISTS (SELECT 1 FROM kavro_fin.pagamento_titulo p
                    WHERE p.sequencial_movimento_bancario = m.sequencial_movimento_bancario
                      AND p.sequencial_titulo_pagar > 0)
 ORDER BY 3, 4)";

// Indexed with the month minus one, so December is entry 11. The names are already in capitals
// because MaiusculasAscii leaves accented letters alone and would not raise the ç of "março".
const char16_t *const MesesMaiusculos[12] = {u"JANEIRO", u"FEVEREIRO", u"MARÇO",    u"ABRIL",
                                             u"MAIO",    u"JUNHO",     u"JULHO",    u"AGOSTO",
                                             u"SETEMBRO", u"OUTUBRO",  u"NOVEMBRO", u"DEZEMBRO"};

} // namespace

// Each half of the union has its own names for the keys, the account and the company, so the three
// arguments are bound twice and must stay equal in both. The query is not opened here.
TF_Recibo_Cheque::TF_Recibo_Cheque(Database &base, const QStringList &movimentos, int conta, int empresa)
{
    title = QStringLiteral("Recibo");
    printIfEmpty = false;
    Q_Recibo = new Query(base);
    Q_Recibo->SQL->Add(QString::fromUtf8(SqlRecibo));
    const QString chaves = movimentos.join(u',');
    Q_Recibo->ParamByName(QStringLiteral("movimentos")).SetAsString(chaves);
    Q_Recibo->ParamByName(QStringLiteral("movimentos2")).SetAsString(chaves);
    Q_Recibo->ParamByName(QStringLiteral("conta")).SetAsInteger(conta);
    Q_Recibo->ParamByName(QStringLiteral("conta2")).SetAsInteger(conta);
    Q_Recibo->ParamByName(QStringLiteral("empresa")).SetAsInteger(empresa);
    Q_Recibo->ParamByName(QStringLiteral("empresa2")).SetAsInteger(empresa);
    linhas_ = std::make_unique<DataSetRowSource>(*Q_Recibo);
    source = linhas_.get();
    beforePrint = [this](Report &) { F_Recibo_ChequeBeforePrint(); };

    // Half an A4 page per receipt.
    QRBand1 = addBand(ReportBandType::Detail, 138, QStringLiteral("QRBand1"));
    // Creates an empty label and queues the closure that will supply its text. The label is
    // returned so the caller can still set alignment or wrapping. Texts added with addLabel
    // directly are fixed and are not recalculated.
    const auto texto = [this](double esquerda, double topo, double largura, std::function<QString()> calculo) {
        ReportLabel *l = QRBand1->addLabel(QString(), esquerda, topo, largura, 5);
        calculados_.append({l, std::move(calculo)});
        return l;
    };
    // Looks the field up at each call, so the value is that of the row being printed. Closures
    // take this helper by copy, because they run long after the constructor's locals are gone; a
    // capture by reference would dangle.
    const auto campo = [this](const char *nome) { return Q_Recibo->FieldByName(QString::fromLatin1(nome)); };
    const auto linha = [this](double topo) {
        auto *s = QRBand1->add<ReportShape>();
        s->kind = ReportShape::Kind::HorizontalLine;
        s->setGeometry(0, topo, 190, 1);
    };

    ReportLabel *recibo = QRBand1->addLabel(QStringLiteral("R E C I B O"), 0, 2, 50, 6);
    recibo->font.setBold(true);
    recibo->font.setPointSize(12);
    texto(60, 3, 60, [campo] { return QStringLiteral("NUMERO DO CHEQUE: ") + campo("DOCUMENTO").AsString(); });
    texto(122, 3, 68, [campo] { return QStringLiteral("Banco: ") + campo("NOME_BANCO").AsString(); });
    linha(10);
    const struct {
        const char *rotulo, *coluna;
    } valores[] = {
        {"VALOR............... R$", "VALOR_BRUTO"},   {"ACRÉSCIMOS.......... R$", "ACRESCIMO1"},
        {".....................R$", "ACRESCIMO2"},    {"DESCONTOS........... R$", "DESCONTO1"},
        {".....................R$", "DESCONTO2"},     {"LÍQUIDO............. R$", "VALOR_LIQUIDO"},
    };
    // Six rows of height 5 from 13 take the tops 13, 18, 23, 28, 33 and 38. The last ends at 43,
    // just above the rule at 44, so another row means moving everything below.
    double topo = 13;
    for (const auto &v : valores) {
        QRBand1->addLabel(QString::fromUtf8(v.rotulo), 0, topo, 50, 5);
        // The closure outlives the loop, so it copies the pointer to the column name, which is a
        // string literal, and not the loop variable.
        const char *coluna = v.coluna;
        texto(52, topo, 30, [campo, coluna] {
            return FormatCurr(QStringLiteral("##,###,##0.00"), campo(coluna).AsCurrency());
        })->alignment = ReportAlignment::Right;
        topo += 5;
    }
    linha(44);
    texto(0, 47, 190, [campo] {
        return QStringLiteral("Recebemos de ") + MaiusculasAscii(campo("RAZAO_SOCIAL_EMPRESA").AsString());
    });
    // The words come from LIQUIDO, the movement's own value, whereas the figure in the block above
    // is VALOR_LIQUIDO, the sum of the payments the query selected.
    ReportLabel *extenso = texto(0, 54, 190, [campo] {
        return QStringLiteral("A Importância de :") +
               MaiusculasAscii(TExtenso().GetExtenso(campo("LIQUIDO").AsCurrency().toDouble()));
    });
    // Wrapped text needs a fixed height that stays clear of its neighbour: 54 + 10 ends at 64,
    // before the next label at 66, and that one ends at 81, before the date at 86.
    extenso->wordWrap = true;
    extenso->height = 10;
    ReportLabel *referente = texto(0, 66, 190, [campo] {
        return QStringLiteral("Referente a:") + campo("RELACAO_TITULOS").AsString();
    });
    referente->wordWrap = true;
    referente->height = 15;
    // Gives for example "SãO PAULO, 15 de DEZEMBRO de 2026", the day padded to two digits. The
    // month indexes the table, so the movement's date must decode to a month from 1 to 12.
    texto(80, 86, 110, [campo] {
        int ano = 0, mes = 0, dia = 0;
        campo("DATA").AsDateTime().decodeDate(ano, mes, dia);
        return QStringLiteral("%1, %2 de %3 de %4")
            .arg(MaiusculasAscii(campo("CIDADE_EMPRESA").AsString()))
            .arg(dia, 2, 10, QLatin1Char('0'))
            .arg(QString::fromUtf16(MesesMaiusculos[mes - 1]))
            .arg(ano);
    })->alignment = ReportAlignment::Right;
    // The signature line sits at 104 and the payee's name, address, city and tax number follow
    // below it, the last ending at 126 within the band's 138.
    auto *assinatura = QRBand1->add<ReportShape>();
    assinatura->kind = ReportShape::Kind::HorizontalLine;
    assinatura->setGeometry(60, 104, 130, 1);
    texto(60, 106, 130, [campo] { return campo("RAZAO_SOCIAL").AsString(); });
    texto(60, 111, 130, [campo] { return campo("ENDERECO").AsString(); });
    texto(60, 116, 130, [campo] { return campo("CIDADE").AsString() + QStringLiteral(" ") + campo("UF").AsString(); });
    texto(60, 121, 130, [campo] { return QStringLiteral("CNPJ/CPF ") + campo("CGC").AsString(); });
    QRBand1->beforePrint = [this](ReportBand &, bool &) { QRBand1BeforePrint(); };
}

TF_Recibo_Cheque::~TF_Recibo_Cheque()
{
    delete Q_Recibo;
}

// Closing first makes a repeated run read the database again and not the rows of the earlier run.
// It can also be called directly to inspect the rows without producing any output.
void TF_Recibo_Cheque::F_Recibo_ChequeBeforePrint()
{
    Q_Recibo->Close();
    Q_Recibo->Open();
}

// Overwrites each computed caption, so nothing of the previous receipt remains. The row source
// must already stand on the row to be printed.
void TF_Recibo_Cheque::QRBand1BeforePrint()
{
    for (const auto &[rotulo, calculo] : calculados_)
        rotulo->caption = calculo();
}

// Both buttons share one handler, which tells them apart by the sender. The cheque window is only
// borrowed and has to outlive this form.
TF_Relatorio_Recibo::TF_Relatorio_Recibo(QWidget *Owner, TF_Impressao_Cheque_Ostrile *Cheques)
    : TF_Print_Form(Owner), cheques_(Cheques)
{
    setObjectName(QStringLiteral("F_Relatorio_Recibo"));
    SetCaption(QStringLiteral("Impressão de Recibos"));
    B_Visualiza->OnClick = [this](QObject *s) { B_ImprimeClick(s); };
}

void TF_Relatorio_Recibo::FormShow(QObject *Sender)
{
    TF_Print_Form::FormShow(Sender);
    // Set after the inherited FormShow, so both buttons end up enabled whatever state it leaves
    // them in.
    B_Visualiza->SetEnabled(true);
    B_Imprime->SetEnabled(true);
}

// Proposes the printer chosen before, or the system's default when there is none. A cancelled
// prompt leaves Impressora unchanged; an accepted one stores the trimmed name, which the next
// prompt then proposes.
bool TF_Relatorio_Recibo::PrintDialog1()
{
    QString nome = Impressora.isEmpty() ? QPrinterInfo::defaultPrinterName() : Impressora;
    if (!Dialogs::InputQuery(QStringLiteral("Imprimir"), QStringLiteral("Impressora:"), nome))
        return false;
    Impressora = nome.trimmed();
    return true;
}

// Walks the list from its first row and compares bookmarks, so the keys come in the list's order
// and not in the order of selection.
QStringList TF_Relatorio_Recibo::MovimentosSelecionados() const
{
    QStringList chaves;
    DataSet *lista = cheques_->Q_Work_Cheque;
    const QList<Bookmark> escolhidas = cheques_->DBGrid1->SelectedRows();
    const Bookmark atual = lista->GetBookmark();
    for (lista->First(); !lista->Eof(); lista->Next())
        if (escolhidas.contains(lista->GetBookmark()))
            chaves << lista->FieldByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO")).AsString();
    // Puts the cheque window back on its row. B_ImprimeClick reads the account from that current
    // row afterwards, so leaving the list at its end would matter there too.
    lista->GotoBookmark(atual);
    return chaves;
}

// Previewing asks for the printer once and printing asks twice, the keys being collected in
// between. Cancelling either prompt ends the click with nothing produced.
void TF_Relatorio_Recibo::B_ImprimeClick(QObject *Sender)
{
    const bool imprime = Sender == B_Imprime;
    if (!PrintDialog1())
        return;
    const QStringList chaves = MovimentosSelecionados();
    if (imprime && !PrintDialog1())
        return;
    // With no row selected the click ends silently, after the prompts have been answered.
    if (chaves.isEmpty())
        return;
    // One account, taken from the list's current row, is applied to the whole selection, and the
    // query drops movements of another account. The company is the one RetornaEmpresa gives.
    TF_Recibo_Cheque relatorio(*Database::FindDatabase(QStringLiteral("Data_Base")), chaves,
                               cheques_->Q_Work_Cheque->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).AsInteger(),
                               RetornaEmpresa().toInt());
    if (imprime)
        relatorio.print(Impressora);
    else
        relatorio.preview();
}
