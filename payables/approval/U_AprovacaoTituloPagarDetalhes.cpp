#include "payables/approval/U_AprovacaoTituloPagarDetalhes.h"

#include "payables/approval/AprovacaoDetalhesSQL.h"

#include "platform/ui/Application.h"

#include <QColor>

TF_Detalhe_Aprovacao_Titulo_Pagar *F_Detalhe_Aprovacao_Titulo_Pagar = nullptr;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

Query *consulta(QObject *dono, const char *nome, const char *sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->SQL.SetText(S(sql));
    return q;
}

// Black rows; the selected one white on navy.
CellColors coresDaLinha(bool selecionada)
{
    if (selecionada)
        return {QColor(10, 36, 106), Qt::white};
    return {QColor(), Qt::black};
}

} // namespace

TF_Detalhe_Aprovacao_Titulo_Pagar::TF_Detalhe_Aprovacao_Titulo_Pagar(QWidget *Owner) : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("TF_Detalhe_Aprovacao_Titulo_Pagar"));
    SetCaption(S("Detalhe"));
    Q_Detalhe = consulta(this, "Q_Detalhe", AprovacaoDetalhesSQL::Datas);
    const auto valor = [this](const char *nome, const char *rotulo) {
        auto *l = new Label(Client(), QString::fromLatin1(nome), QString());
        l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
        Client()->AddRow(S(rotulo), l);
        return l;
    };
    DBText1 = valor("DBText1", "Criação");
    DBText2 = valor("DBText2", "Visto");
    DBText3 = valor("DBText3", "Aprovação");
    Q_Detalhe->AfterOpen += [this](DataSet &) { Q_DetalheAfterOpen(); };
}

void TF_Detalhe_Aprovacao_Titulo_Pagar::Q_DetalheAfterOpen()
{
    const auto campo = [this](const char *nome) { return Q_Detalhe->FieldByName(QString::fromLatin1(nome)).AsString(); };
    DBText1->SetCaption(campo("DATA_CRIACAO"));
    DBText2->SetCaption(campo("USUARIO_VISTO"));
    DBText3->SetCaption(campo("USUARIO_APROVACAO"));
    DBText2->setToolTip(campo("DATAS_VISTO"));
    DBText3->setToolTip(campo("DATAS_APROVACAO"));
}

TF_AprovacaoTituloPagarOcorrencia::TF_AprovacaoTituloPagarOcorrencia(QWidget *Owner) : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("TF_AprovacaoTituloPagarOcorrencia"));
    SetCaption(S("Histórico Cancelamento de Visto e Aprovação"));
    Q_Ocorrencia = consulta(this, "Q_Ocorrencia", AprovacaoDetalhesSQL::Ocorrencia);
    cxGrid1DBTableView1 = new DBGrid(Client(), QStringLiteral("cxGrid1DBTableView1"), Q_Ocorrencia);
    cxGrid1DBTableView1->SetReadOnly(true);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("DATA"), S("Data"), 110);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("USUARIO_LIBERACAO"), S("Usuário Liberação"), 110);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("USUARIO_SOLICITANTE"), S("Usuário Solicitante"), 110);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("MOTIVO"), S("Motivo"), 320);
    cxGrid1DBTableView1->OnCellColors = [](int, DBGridColumn *, bool selecionada) {
        return selecionada ? coresDaLinha(true) : CellColors{QColor(255, 248, 240), Qt::black};
    };
    Client()->AddRow(cxGrid1DBTableView1);
}

void TF_AprovacaoTituloPagarOcorrencia::VinculaItem(const QString &tipo, double chave)
{
    const std::pair<const char *, const char *> chaves[] = {{"T", "SEQUENCIAL_TITULO_PAGAR"},
                                                            {"M", "SEQUENCIAL_MOVIMENTO_BANCARIO"},
                                                            {"I", "SEQUENCIAL_INSTRUCAO_RECEBER"},
                                                            {"O", "ID_HISTORICO_OCORRENCIA"}};
    for (const auto &[t, parametro] : chaves)
        Q_Ocorrencia->ParamByName(QString::fromLatin1(parametro))
            .SetAsLargeInt(tipo == QLatin1String(t) ? qint64(chave) : 0);
}

TF_AprovacaoTituloPagarTitulosConvertido::TF_AprovacaoTituloPagarTitulosConvertido(QWidget *Owner)
    : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("TF_AprovacaoTituloPagarTitulosConvertido"));
    SetCaption(S("Aprovação Financeiro - Títulos Origem"));
    Q_TItulos = consulta(this, "Q_TItulos", AprovacaoDetalhesSQL::TitulosOrigem);
    B_NotaFiscal = AddButton(QStringLiteral("B_NotaFiscal"), S("&Nota Fiscal"));
    B_NotaFiscal->SetEnabled(false);
    cxGrid1DBTableView1 = new DBGrid(Client(), QStringLiteral("cxGrid1DBTableView1"), Q_TItulos);
    cxGrid1DBTableView1->SetReadOnly(true);
    const struct {
        const char *campo, *titulo;
        int largura;
        const char *formato;
    } colunas[] = {{"CODIGO_EMPRESA", "Empresa", 55, ""},          {"CODIGO_ESPECIE", "Espécie", 55, ""},
                   {"NUMERO_TITULO", "Número Título", 100, ""},    {"SEQUENCIAL_TITULO_PAGAR", "Chave", 70, ""},
                   {"CODIGO_FORNECEDOR", "Favorecido", 75, ""},    {"RAZAO_SOCIAL", "Razão Social", 220, ""},
                   {"CNPJ", "CNPJ", 130, ""},                      {"DATA_VENCIMENTO", "Vencimento", 80, ""},
                   {"VALOR", "Valor", 100, "##,###,##0.00"}};
    for (const auto &c : colunas)
        cxGrid1DBTableView1->AddColumn(QString::fromLatin1(c.campo), S(c.titulo), c.largura, QString::fromLatin1(c.formato));
    cxGrid1DBTableView1->OnCellColors = [](int, DBGridColumn *, bool selecionada) { return coresDaLinha(selecionada); };
    Client()->AddRow(cxGrid1DBTableView1);
}
