// The tabs "Conversão" and "Títulos de Adiantamento" of the payable detail
// window: the conversion the title took part in and the advances used to
// pay it. Both read only; each tab shows only when it has rows.
#include "payables/TituloPagarVinculosSQL.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include "foundation/forms/Construtores.h"
#include "platform/types/Format.h"

using namespace Construtores;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

const char *const FormatoValor = ",0.00;-,0.00";

Query *consulta(QObject *dono, const char *nome, const QString &sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->SQL.SetText(sql);
    return q;
}

struct Coluna {
    const char *campo, *titulo;
    int largura;
    const char *formato;
};

void colunas(DBGrid *g, std::initializer_list<Coluna> lista)
{
    g->SetReadOnly(true);
    for (const auto &c : lista)
        g->AddColumn(QString::fromLatin1(c.campo), S(c.titulo), c.largura, QString::fromLatin1(c.formato));
}

} // namespace

void TF_Titulo_Pagar_Detalhe::MontaVinculos()
{
    const QString lado = S(TituloPagarVinculosSQL::LadoConversao);
    Q_ConversaoOrigem = consulta(this, "Q_ConversaoOrigem", lado.arg(QStringLiteral("ORIGEM"), QStringLiteral("I.VALOR")));
    Q_ConversaoDestino = consulta(this, "Q_ConversaoDestino", lado.arg(QStringLiteral("DESTINO"), QStringLiteral("T.VALOR")));
    Q_TitulosAdiantamento = consulta(this, "Q_TitulosAdiantamento", S(TituloPagarVinculosSQL::TitulosAdiantamento));

    // "Conversão": the header of the current destination row, then both lists.
    lbConversao = new Label(tbs_Conversao, QStringLiteral("lbConversao"), QString());
    lbDataConversao = new Label(tbs_Conversao, QStringLiteral("lbDataConversao"), QString());
    lbValorConversao = new Label(tbs_Conversao, QStringLiteral("lbValorConversao"), QString());
    tbs_Conversao->AddRow(S("Conversão"), lbConversao);
    tbs_Conversao->AddRow(S("Data"), lbDataConversao);
    tbs_Conversao->AddRow(S("Valor"), lbValorConversao);
    const auto lista = [this](const char *nome, Query *q) {
        auto *g = new DBGrid(tbs_Conversao, QString::fromLatin1(nome), q);
        colunas(g, {{"LOCAL", "Local", 45, ""},           {"EMPRESA", "Empresa", 55, ""},
                       {"CHAVE", "Chave", 70, ""},           {"ESP", "Esp", 45, ""},
                       {"NUMERO_TITULO", "Número Título", 110, ""}, {"EMISSAO", "Emissão", 80, "dd/mm/yyyy"},
                       {"VENCIMENTO", "Vencimento", 80, "dd/mm/yyyy"}, {"VALOR", "Valor", 100, FormatoValor}});
        // The title shown in navy, the others in black; the selected row in white.
        g->OnCellColors = [this, g, q](int linha, DBGridColumn *, bool selecionada) {
            if (selecionada)
                return CellColors{QColor(), Qt::white};
            const Variant chave = g->Model()->ValueAt(linha, q->FieldByName(QStringLiteral("CHAVE")));
            const bool proprio = MainTable && chave.toDouble() ==
                                 MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsFloat();
            return CellColors{QColor(), proprio ? QColor(Qt::darkBlue) : QColor(Qt::black)};
        };
        tbs_Conversao->AddRow(g);
        return g;
    };
    tbs_Conversao->AddRow(new Label(tbs_Conversao, QStringLiteral("lbOrigem"), S("Títulos Origem")));
    dbg_Origem = lista("dbg_Origem", Q_ConversaoOrigem);
    tbs_Conversao->AddRow(new Label(tbs_Conversao, QStringLiteral("lbDestino"), S("Títulos Destino")));
    dbg_Destino = lista("dbg_Destino", Q_ConversaoDestino);
    const auto cabecalho = [this] {
        const bool linhas = Q_ConversaoDestino->Active() && !Q_ConversaoDestino->IsEmpty();
        const auto campo = [this](const char *c) { return Q_ConversaoDestino->FieldByName(QString::fromLatin1(c)); };
        lbConversao->SetCaption(linhas ? campo("CONVERSAO").AsString() : QString());
        lbDataConversao->SetCaption(linhas ? campo("DATA").AsDateTime().toQDate().toString(QStringLiteral("dd/MM/yyyy"))
                                           : QString());
        lbValorConversao->SetCaption(linhas ? FormatFloat(QString::fromLatin1(FormatoValor), campo("VALOR").AsFloat())
                                            : QString());
    };
    Q_ConversaoDestino->AfterOpen += [cabecalho](DataSet &) { cabecalho(); };
    Q_ConversaoDestino->AfterScroll += [cabecalho](DataSet &) { cabecalho(); };

    // "Títulos de Adiantamento".
    dbgTitulosAdiantamento = new DBGrid(tabTitulosAdiantamento, QStringLiteral("dbgTitulosAdiantamento"), Q_TitulosAdiantamento);
    colunas(dbgTitulosAdiantamento, {{"SEQUENCIAL_TITULO_PAGAR", "Chave", 70, ""}, {"NUMERO_TITULO", "Número Título", 110, ""},
                   {"VALOR", "Valor Título", 100, FormatoValor},    {"DATA_BAIXA", "Data Baixa", 80, "dd/mm/yyyy"},
                   {"RAZAO_SOCIAL", "Fornecedor", 220, ""},         {"VALOR_PAGO", "Valor Pago", 100, FormatoValor}});
    tabTitulosAdiantamento->AddRow(dbgTitulosAdiantamento);
    lbTotalPago = new Label(tabTitulosAdiantamento, QStringLiteral("lbTotalPago"), QString());
    tabTitulosAdiantamento->AddRow(S("Total Pago"), lbTotalPago);
    Q_TitulosAdiantamento->AfterOpen += [this](DataSet &d) {
        lbTotalPago->SetCaption(FormatFloat(QString::fromLatin1(FormatoValor),
                                            d.IsEmpty() ? 0 : d.FieldByName(QStringLiteral("TOTAL_PAGO")).AsFloat()));
    };
}

void TF_Titulo_Pagar_Detalhe::MontaNotasEntrada()
{
    // The invoice tab: the title's invoices and "&Vencimentos" of the chosen one.
    dbg_NotaEntrada = new DBGrid(TabSheet6, QStringLiteral("dbg_NotaEntrada"), Q_NotaEntrada);
    colunas(dbg_NotaEntrada, {{"NOTA_ENTRADA", "Nota Entrada", 80, ""},        {"ESPECIE", "Espécie", 50, ""},
                       {"SERIE", "Série", 40, ""},                      {"DATA_ENTRADA", "Data Entrada", 80, "dd/mm/yyyy"},
                       {"DATA_EMISSAO", "Data Emissão", 80, "dd/mm/yyyy"}, {"DESC_CATEGORIA", "Categoria", 180, ""},
                       {"VALOR_TOTAL", "Valor Total", 100, ",0.00"},    {"VALOR_PAGO", "Valor Pago", 100, ",0.00"},
                       {"ADIANTAMENTO", "Valor Adiantamento", 110, ",0.00"}, {"ORDEM_COMPRA", "Ordem Compra", 180, ""}});
    TabSheet6->AddRow(dbg_NotaEntrada);
    SpeedButton6 = new SpeedButton(TabSheet6, QStringLiteral("SpeedButton6"), S("&Vencimentos"));
    SpeedButton6->OnClick = [this](QObject *s) { SpeedButton6Click(s); };
    TabSheet6->AddRow(SpeedButton6);
    // An advance's tab ("Compensação") also lists the titles settled with it.
    Q_TipoBaixa = consulta(this, "Q_TipoBaixa", S(TituloPagarVinculosSQL::TipoBaixa));
    dbg_TipoBaixa = new DBGrid(TabSheet6, QStringLiteral("dbg_TipoBaixa"), Q_TipoBaixa);
    colunas(dbg_TipoBaixa, {{"SEQUENCIAL_TITULO_PAGAR", "Chave", 70, ""}, {"NUMERO_TITULO", "Número", 110, ""},
                            {"RAZAO_SOCIAL", "Fornecedor", 220, ""},      {"DATA_BAIXA", "Data Baixa", 80, "dd/mm/yyyy"},
                            {"VALOR_PAGO", "Valor Pago", 100, ",0.00"}});
    TabSheet6->AddRow(S("Tipo Baixa"), dbg_TipoBaixa);
}

void TF_Titulo_Pagar_Detalhe::AbreVinculos()
{
    const Variant chave = titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value();
    Query conversao(QStringLiteral("Data_Base"));
    conversao.SQL.SetText(S(TituloPagarVinculosSQL::ChaveConversao));
    conversao.ParamByName(QStringLiteral("titulo")).SetValue(chave);
    conversao.Open();
    const qint64 chaveConversao = conversao.FieldByName(QStringLiteral("CONVERSAO")).AsLargeInt();
    for (Query *q : {Q_ConversaoOrigem, Q_ConversaoDestino}) {
        q->Close();
        q->ParamByName(QStringLiteral("conversao")).SetAsLargeInt(chaveConversao);
        q->Open();
    }
    PageControl1->setTabVisible(PageControl1->indexOf(tbs_Conversao), !Q_ConversaoDestino->IsEmpty());
    Q_TipoBaixa->Close();
    Q_TipoBaixa->ParamByName(QStringLiteral("CHAVE")).SetValue(chave);
    Q_TipoBaixa->Open();
    dbg_TipoBaixa->setVisible(titulo().FieldByName(QStringLiteral("ORIGEM")).AsString() == QLatin1String("A"));
    Q_TitulosAdiantamento->Close();
    Q_TitulosAdiantamento->ParamByName(QStringLiteral("sequencial_titulo_pagar")).SetValue(chave);
    Q_TitulosAdiantamento->Open();
    PageControl1->setTabVisible(PageControl1->indexOf(tabTitulosAdiantamento), !Q_TitulosAdiantamento->IsEmpty());
}

void TF_Titulo_Pagar_Detalhe::SpeedButton6Click(QObject *)
{
    if (!Q_NotaEntrada->Active() || Q_NotaEntrada->IsEmpty())
        return;
    const int nota = Q_NotaEntrada->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).AsInteger();
    if (nota < 1)
        return;
    F_Titulo_Pagar_Vencimentos_Notas_Entrada = Form::CreateForm<TF_Titulo_Pagar_Vencimentos_Notas_Entrada>(nullptr);
    struct Libera {
        ~Libera() { std::exchange(F_Titulo_Pagar_Vencimentos_Notas_Entrada, nullptr)->Free(); }
    } libera;
    F_Titulo_Pagar_Vencimentos_Notas_Entrada->pb_Sequencial_Nota_Entrada = nota;
    F_Titulo_Pagar_Vencimentos_Notas_Entrada->ShowModal();
}
