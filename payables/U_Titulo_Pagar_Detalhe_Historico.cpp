// The tab "Histórico Pagamento" of the payable detail window: every
// settlement and reversal of the title, the liquidated sums and the printed
// history.
#include "payables/TituloPagarHistoricoSQL.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include "foundation/forms/Construtores.h"
#include "foundation/reports/U_Preview.h"
#include "platform/ui/Application.h"

using namespace Construtores;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

const char *const FormatoValor = "##,###,##0.00";

// The liquidated sums of the title: national currency, and the foreign ones
// (the configuration's, or the first and second foreign currencies of its
// bank payments as read, when the installation keeps international accounts
// or the configuration's sum is 0). Invoice settlements count in the title's
// currency (national unless it is the first foreign one).
const char *const Resumo = R"(WITH CFG AS (
    SELECT MOEDA_NACIONAL, MOEDA_ESTRANGEIRA1, MOEDA_ESTRANGEIRA2, COALESCE(CONTA_MOEDA_INTERNACIONAL, 0) CONTA_INTERNACIONAL
      FROM KAVRO.CONFIG_KAVRO LIMIT 1),
PAGAMENTOS AS (
    SELECT ROW_NUMBER() OVER () ORDEM, COALESCE(PT.MOEDA_PAGAMENTO, PT.CODIGO_INDICE, CFG.MOEDA_NACIONAL) MOEDA,
           COALESCE(NULLIF(PT.VALOR_LIQUIDO, 0), PT.VALOR_PAGO, 0) VALOR
      FROM KAVRO_FIN.PAGAMENTO_TITULO PT CROSS JOIN CFG
     WHERE PT.SEQUENCIAL_TITULO_PAGAR = :sequencial),
INTERNACIONAIS AS (
    SELECT P.MOEDA, ROW_NUMBER() OVER (ORDER BY MIN(P.ORDEM)) N
      FROM PAGAMENTOS P CROSS JOIN CFG WHERE P.MOEDA <> CFG.MOEDA_NACIONAL GROUP BY P.MOEDA),
LINHAS AS (
    SELECT MOEDA, VALOR FROM PAGAMENTOS
    UNION ALL
    SELECT CASE WHEN T.CODIGO_INDICE = CFG.MOEDA_ESTRANGEIRA1 THEN T.CODIGO_INDICE ELSE CFG.MOEDA_NACIONAL END,
           COALESCE(F.VALOR_LIQUIDO, 0)
      FROM KAVRO_FIN.PAGAMENTO_FATURA F
      JOIN KAVRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR
     CROSS JOIN CFG
     WHERE F.SEQUENCIAL_TITULO_PAGAR = :sequencial),
SOMAS AS (
    SELECT COALESCE(SUM(CASE WHEN L.MOEDA = CFG.MOEDA_NACIONAL THEN L.VALOR END), 0) N,
           COALESCE(SUM(CASE WHEN L.MOEDA = CFG.MOEDA_ESTRANGEIRA1 THEN L.VALOR END), 0) E1,
           COALESCE(SUM(CASE WHEN L.MOEDA = CFG.MOEDA_ESTRANGEIRA2 THEN L.VALOR END), 0) E2,
           COALESCE(SUM(CASE WHEN L.MOEDA = (SELECT MOEDA FROM INTERNACIONAIS WHERE N = 1) THEN L.VALOR END), 0) P1,
           COALESCE(SUM(CASE WHEN L.MOEDA = (SELECT MOEDA FROM INTERNACIONAIS WHERE N = 2) THEN L.VALOR END), 0) P2
      FROM LINHAS L CROSS JOIN CFG)
SELECT S.N VALOR_LIQUIDADO_N,
       CASE WHEN CFG.CONTA_INTERNACIONAL = 0 AND S.E1 <> 0 THEN S.E1 ELSE S.P1 END VALOR_LIQUIDADO1_E,
       CASE WHEN CFG.CONTA_INTERNACIONAL = 0 AND S.E2 <> 0 THEN S.E2 ELSE S.P2 END VALOR_LIQUIDADO2_E
  FROM SOMAS S CROSS JOIN CFG)";

} // namespace

void TF_Titulo_Pagar_Detalhe::MontaHistorico()
{
    Q_Baixa = new Query(QStringLiteral("Data_Base"), this);
    Q_Baixa->setObjectName(QStringLiteral("Q_Baixa"));
    Q_Baixa->SQL.SetText(TituloPagarHistoricoSQL::Baixa());
    Q_Baixa->AfterOpen += [this](DataSet &d) { Q_BaixaAfterOpen(d); };
    Q_Resumo = new Query(QStringLiteral("Data_Base"), this);
    Q_Resumo->setObjectName(QStringLiteral("Q_Resumo"));
    Q_Resumo->SQL.SetText(S(Resumo));

    DBGridBaixa = new DBGrid(TabSheet3, QStringLiteral("DBGridBaixa"), Q_Baixa);
    DBGridBaixa->SetReadOnly(true);
    const struct {
        const char *campo, *titulo;
        int largura;
        const char *formato;
    } colunas[] = {{"CONCILIADO", "Conc.", 35, ""},          {"DATA", "Data", 75, "dd/mm/yyyy"},
                   {"CODIGO_TIPO_BAIXA", "Tipo", 40, ""},    {"CIFRA", "Moeda", 45, ""},
                   {"VALOR_BRUTO", "Bruto", 90, FormatoValor}, {"ACRESCIMOS", "Acréscimos", 80, FormatoValor},
                   {"DESCONTOS", "Descontos", 80, FormatoValor}, {"VALOR_LIQUIDO", "Líquido", 90, FormatoValor},
                   {"VALOR_COTACAO", "Cotação", 70, FormatoValor}, {"CODIGO_BANCO", "Banco", 45, ""},
                   {"CODIGO_AGENCIA", "Agência", 55, ""},    {"NUMERO_CONTA", "Conta", 70, ""},
                   {"SITUACAO", "Situação", 120, ""},        {"DOCUMENTO", "Documento", 140, ""},
                   {"OBSERVACAO", "Observações", 160, ""},   {"USUARIO", "Usuário", 80, ""},
                   {"DATA_CRIACAO", "Data Criação", 115, ""}};
    for (const auto &c : colunas)
        DBGridBaixa->AddColumn(QString::fromLatin1(c.campo), S(c.titulo), c.largura, QString::fromLatin1(c.formato));
    // A reversing row in red, the others in black; the selected row in white.
    DBGridBaixa->OnCellColors = [this](int linha, DBGridColumn *, bool selecionada) {
        if (selecionada)
            return CellColors{QColor(), Qt::white};
        const Field &estorno = Q_Baixa->FieldByName(QStringLiteral("ESTORNO"));
        const bool vermelho = DBGridBaixa->Model()->ValueAt(linha, estorno).toInt() == 1;
        return CellColors{QColor(), vermelho ? QColor(Qt::red) : QColor(Qt::black)};
    };
    TabSheet3->AddRow(DBGridBaixa);

    b_imprimir = new SpeedButton(TabSheet3, QStringLiteral("b_imprimir"), S("Im&prime"));
    b_imprimir->SetEnabled(false);
    b_imprimir->OnClick = [this](QObject *s) { b_imprimirClick(s); };
    PopupMenuBaixa = new PopupMenu(this, QStringLiteral("PopupMenuBaixa"));
    MenuItem6 = PopupMenuBaixa->Add(QStringLiteral("MenuItem6"), S("Imprime"), QKeySequence(), [this](QObject *) {
        if (b_imprimir->isEnabled())
            b_imprimir->Click();
    });
    MenuDaGrade(this, PopupMenuBaixa, DBGridBaixa);

    pLegenda->AddRow(new Label(pLegenda, QStringLiteral("lbLegenda"), S("Legenda")));
    pLegenda->AddRow(new Label(pLegenda, QStringLiteral("lbLiquidacao"), S("Liquidação")));
    auto *estorno = new Label(pLegenda, QStringLiteral("lbEstorno"), S("Estorno"));
    estorno->setStyleSheet(QStringLiteral("color: red;"));
    pLegenda->AddRow(estorno);
    pLegenda->AddRow(b_imprimir);
    TabSheet3->AddRow(Linha(TabSheet3, {pLegenda, pMoedaNacional, pCotacao, pMoedaEstrangeira}));
}

void TF_Titulo_Pagar_Detalhe::Q_BaixaAfterOpen(DataSet &)
{
    b_imprimir->SetEnabled(!Q_Baixa->IsEmpty());
}

std::unique_ptr<TR_Historico_Pagamento> TF_Titulo_Pagar_Detalhe::CriaRelatorioHistorico()
{
    auto r = std::make_unique<TR_Historico_Pagamento>(*Q_Baixa, titulo(), *Q_Resumo);
    r->AjustaResumo(LbNacional->isVisibleTo(TabSheet3), LbNacional->text(), LbEstrangeira1->isVisibleTo(TabSheet3),
                    LbEstrangeira1->text());
    r->CarregaLogotipo();
    return r;
}

void TF_Titulo_Pagar_Detalhe::b_imprimirClick(QObject *)
{
    if (!Q_Baixa->Active() || Q_Baixa->IsEmpty()) {
        Dialogs::MessageDlg(S("Não há Dados para Imprimir! "), MsgDlgType::Information, mbOK);
        Abort();
    }
    const std::unique_ptr<TR_Historico_Pagamento> relatorio = CriaRelatorioHistorico();
    TF_Preview::Mostra(this, relatorio.get());
}
