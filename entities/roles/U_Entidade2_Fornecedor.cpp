#include "entities/roles/U_Entidade2_Fornecedor.h"
#include "foundation/forms/U_Erro.h"

#include "entities/roles/ContasEmpresaFornecedor.h"
#include "entities/roles/FornecedorSQL.h"
#include "entities/roles/FornecimentoFornecedor.h"
#include "entities/roles/RegrasFornecedor.h"
#include "entities/roles/U_Entidade2_FornecedorArmazemDetalhe.h"
#include "entities/roles/U_Entidade2_Fornecedor_ContasBancarias.h"
#include "entities/roles/U_Entidade2_Fornecedor_Ocorrencia.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/DatabaseError.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <array>

#include <QKeyEvent>
#include <QFont>
#include <QTextCursor>

TF_Entidade2_Fornecedor *F_Entidade2_Fornecedor = nullptr;

namespace {

const QString Telefone = QStringLiteral("01");
const QString CpfCnpj = QStringLiteral("03");

QString texto(const DataSet *q, const char *coluna)
{
    return q->FieldByName(QLatin1String(coluna)).AsString();
}

Query *lista(QObject *dono, const char *nome, const char *sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->setObjectName(QLatin1String(nome));
    q->SQL.SetText(QString::fromUtf8(sql));
    return q;
}

// The longest key of each PIX key type.
int tamanhoChave(const QString &tipo)
{
    if (tipo == Telefone || tipo == CpfCnpj)
        return 14;
    if (tipo == QLatin1String("04"))
        return 40;
    return 77;
}

} // namespace

// Typing a telephone or CPF/CNPJ key: digits (and backspace) only; the
// first digit of a telephone becomes "+55" and that digit.
class FiltroChavePix : public QObject
{
public:
    explicit FiltroChavePix(TF_Entidade2_Fornecedor *janela) : QObject(janela), janela_(janela) {}

protected:
    bool eventFilter(QObject *alvo, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(e);
        const QString tipo = janela_->rgTipoChave->ItemIndex() >= 0
                                 ? janela_->rgTipoChave->Values.value(janela_->rgTipoChave->ItemIndex())
                                 : QString();
        if (tipo != Telefone && tipo != CpfCnpj)
            return false;
        const QString t = tecla->text();
        if (tecla->key() == Qt::Key_Backspace || t.isEmpty() || !t.at(0).isPrint())
            return false; // editing and moving keys
        if (!t.at(0).isDigit())
            return true;
        auto *memo = static_cast<DBMemo *>(alvo);
        const QString atual = memo->toPlainText();
        if (tipo == Telefone && atual.size() == 1 && atual.at(0).isDigit()) {
            memo->setPlainText(QStringLiteral("+55") + atual);
            QTextCursor c = memo->textCursor();
            c.movePosition(QTextCursor::End);
            memo->setTextCursor(c);
        }
        return false;
    }

private:
    TF_Entidade2_Fornecedor *janela_;
};

TF_Entidade2_Fornecedor::TF_Entidade2_Fornecedor(QWidget *Owner) : TF_Entidade2_Papel(Owner, PapelEntidade::Fornecedor)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Entidade2_Fornecedor"));
    SetCaption(QStringLiteral("Fornecedor"));
    qryFornecedor = DefineConsultaPapel(QStringLiteral("qryFornecedor"), FornecedorSQL::Fornecedor, FornecedorSQL::TabelaFornecedor);
    qryFornecedor->AfterInsert += [this](DataSet &) { qryFornecedorAfterInsert(); };
    qryFornecedor->BeforePost += [this](DataSet &) { qryFornecedorBeforePost(); };
    qryFornecedor->AfterOpen += [this](DataSet &) { qryFornecedorAfterOpen(); };
    Q_HistoricoBloqueio = lista(this, "Q_HistoricoBloqueio", FornecedorSQL::HistoricoBloqueio);
    Q_OrgaoSanitario = lista(this, "Q_OrgaoSanitario", FornecedorSQL::OrgaosSanitarios);
    Q_ContaCorrenteEntidade = Consulta(this, QStringLiteral("Q_ContaCorrenteEntidade"),
                                       QString::fromUtf8(FornecedorSQL::ContasBancarias), FornecedorSQL::TabelaContasBancarias);
    Q_ContaCorrenteEntidade->AfterInsert += [this](DataSet &) { Q_ContaCorrenteEntidadeAfterInsert(); };
    Q_ContaCorrenteEntidade->BeforePost += [this](DataSet &) { Q_ContaCorrenteEntidadeBeforePost(); };
    Q_Ocorrencia = Consulta(this, QStringLiteral("Q_Ocorrencia"), QString::fromUtf8(FornecedorSQL::Ocorrencias),
                            FornecedorSQL::TabelaOcorrencias);
    Q_Ocorrencia->AfterInsert += [this](DataSet &) { Q_OcorrenciaAfterInsert(); };
    qryArmazem = Consulta(this, QStringLiteral("qryArmazem"), QString::fromUtf8(FornecedorSQL::Armazens), FornecedorSQL::TabelaArmazens);
    qryArmazem->AfterInsert += [this](DataSet &) { qryArmazemAfterInsert(); };

    b_bloquear = ToolBar1->AddButton(QStringLiteral("b_bloquear"), QStringLiteral("&Bloquear Compra"));
    b_bloquear->setMinimumWidth(120);
    b_bloquear->OnClick = [this](QObject *s) { b_bloquearClick(s); };

    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    TabInformacoes = PageControl1->AddSheet(QStringLiteral("TabInformacoes"), QStringLiteral("Informações"));
    TabRecebimento = PageControl1->AddSheet(QStringLiteral("TabRecebimento"), QStringLiteral("Recebimento"));
    TabFiscal = PageControl1->AddSheet(QStringLiteral("TabFiscal"), QStringLiteral("Fiscal"));
    TabIndices = PageControl1->AddSheet(QStringLiteral("TabIndices"), QStringLiteral("Índices de desempenho"));
    TabContabilidade = PageControl1->AddSheet(QStringLiteral("TabContabilidade"), QStringLiteral("Contabilidade"));
    TabContasBancarias = PageControl1->AddSheet(QStringLiteral("TabContasBancarias"), QStringLiteral("Contas Bancárias"));
    TabHistoricoBloqueio = PageControl1->AddSheet(QStringLiteral("TabHistoricoBloqueio"), QStringLiteral("Histórico de bloqueio"));
    TabFornecimento = PageControl1->AddSheet(QStringLiteral("TabFornecimento"), QStringLiteral("Fornecimento"));
    TabOcorrencia = PageControl1->AddSheet(QStringLiteral("TabOcorrencia"), QStringLiteral("Ocorrência"));
    TabArmazem = PageControl1->AddSheet(QStringLiteral("TabArmazem"), QStringLiteral("Armazém"));
    PageControl1->OnChange = [this](QObject *s) { PageControl1Change(s); };

    // --- Informações
    Panel *info = TabInformacoes;
    DBEdit_CgcMatriz = Campo(info, QStringLiteral("DBEdit_CgcMatriz"), QStringLiteral("CNPJ da Matriz"), QStringLiteral("CGC_MATRIZ"));
    DBEdit_CgcMatriz->SetCharCase(EditCharCase::UpperCase);
    DBEdit_Vendedor = Campo(info, QStringLiteral("DBEdit_Vendedor"), QStringLiteral("Vendedor"), QStringLiteral("NOME_VENDEDOR"));
    DBEdit_Vendedor->SetCharCase(EditCharCase::UpperCase);
    rgFormaPagamento = new DBRadioGroup(info, QStringLiteral("rgFormaPagamento"), QStringLiteral("Forma de Pagamento"),
                                        {QStringLiteral("Depósito"), QStringLiteral("Boleto Bancário"), QStringLiteral("PIX")},
                                        nullptr, QStringLiteral("FORMA_LANCAMENTO"),
                                        {QStringLiteral("D"), QStringLiteral("B"), QStringLiteral("P")});
    rgTipoConta = new DBRadioGroup(info, QStringLiteral("rgTipoConta"), QStringLiteral("Tipo de Conta"),
                                   {QStringLiteral("Conta Corrente"), QStringLiteral("Conta Poupança")}, nullptr,
                                   QStringLiteral("TIPO_CONTA"), {QStringLiteral("1"), QStringLiteral("2")});
    info->AddRow(Linha(info, {rgFormaPagamento, rgTipoConta}));
    DBEdit_Banco = Codigo(info, QStringLiteral("DBEdit_Banco"), QStringLiteral("Banco"), QStringLiteral("CODIGO_BANCO"),
                          QStringLiteral("DESCRICAO_BANCO"));
    DBEdit_Banco->setMaxLength(3);
    b_banco = BotaoDePesquisa(DBEdit_Banco);
    b_banco->OnClick = [this](QObject *) {
        Pesquisa(DBEdit_Banco, FornecedorSQL::PesquisaBanco, 2, 1, QStringLiteral("CODIGO_BANCO"),
                 &TF_Entidade2_Fornecedor::DBEdit_BancoExit);
    };
    DBEdit_Banco->OnExit = [this](QObject *s) { DBEdit_BancoExit(s); };
    DBEdit_Agencia = new DBEdit(info, QStringLiteral("DBEdit_Agencia"), nullptr, QStringLiteral("CODIGO_AGENCIA"));
    DBEdit_DigitoAgencia = new DBEdit(info, QStringLiteral("DBEdit_DigitoAgencia"), nullptr, QStringLiteral("DIGITO_AGENCIA"));
    DBEdit_DigitoAgencia->setMaxLength(10);
    DBEdit_Conta = new DBEdit(info, QStringLiteral("DBEdit_Conta"), nullptr, QStringLiteral("CONTA_CORRENTE_FORNECEDOR"));
    DBEdit_DigitoConta = new DBEdit(info, QStringLiteral("DBEdit_DigitoConta"), nullptr, QStringLiteral("DIGITO_CONTA_CORRENTE"));
    DBEdit_DigitoConta->setMaxLength(10);
    info->AddRow(QStringLiteral("Agência"),
                 Linha(info, {DBEdit_Agencia, new Label(info, QStringLiteral("lbDigitoAgencia"), QStringLiteral("Digito")),
                              DBEdit_DigitoAgencia, new Label(info, QStringLiteral("lbConta"), QStringLiteral("Conta")),
                              DBEdit_Conta, new Label(info, QStringLiteral("lbDigitoConta"), QStringLiteral("Digito")),
                              DBEdit_DigitoConta}));
    rgTipoChave = new DBRadioGroup(info, QStringLiteral("rgTipoChave"), QStringLiteral("Tipo Chave Pix"),
                                   {QStringLiteral("Telefone"), QStringLiteral("E-mail"), QStringLiteral("CPF/CNPJ"),
                                    QStringLiteral("Chave Aleatória")},
                                   nullptr, QStringLiteral("TIPO_CHAVE"),
                                   {Telefone, QStringLiteral("02"), CpfCnpj, QStringLiteral("04")});
    rgTipoChave->OnClick = [this](QObject *s) { rgTipoChaveClick(s); };
    info->AddRow(rgTipoChave);
    DBMemo_ChavePix = Campo<DBMemo>(info, QStringLiteral("DBMemo_ChavePix"), QStringLiteral("Chave Pix"), QStringLiteral("CHAVE_PIX"));
    DBMemo_ChavePix->setMaximumHeight(40);
    DBMemo_ChavePix->installEventFilter(new FiltroChavePix(this));
    connect(DBMemo_ChavePix, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = DBMemo_ChavePix->toPlainText();
        if (t.size() > maxChave_) {
            DBMemo_ChavePix->setPlainText(t.left(maxChave_));
            QTextCursor c = DBMemo_ChavePix->textCursor();
            c.movePosition(QTextCursor::End);
            DBMemo_ChavePix->setTextCursor(c);
        }
    });
    DBMemo_ChavePix->OnExit = [this](QObject *s) { DBMemo_ChavePixExit(s); };
    DBEdit_LayoutOrdemCompra = Codigo(info, QStringLiteral("DBEdit_LayoutOrdemCompra"), QStringLiteral("Layout da Ordem de Compra"),
                                      QStringLiteral("ID_LAYOUT_ORDEM_COMPRA"), QStringLiteral("LAYOUT_ORDEM_COMPRA"));
    b_layoutOrdemCompra = BotaoDePesquisa(DBEdit_LayoutOrdemCompra);
    b_layoutOrdemCompra->OnClick = [this](QObject *) {
        Pesquisa(DBEdit_LayoutOrdemCompra, FornecedorSQL::PesquisaLayoutOrdemCompra, 2, 1,
                 QStringLiteral("ID_LAYOUT_ORDEM_COMPRA"), &TF_Entidade2_Fornecedor::DBEdit_LayoutOrdemCompraExit);
    };
    DBEdit_LayoutOrdemCompra->OnExit = [this](QObject *s) { DBEdit_LayoutOrdemCompraExit(s); };
    DBEdit_TipoFornecedor = Codigo(info, QStringLiteral("DBEdit_TipoFornecedor"), QStringLiteral("Tipo"),
                                   QStringLiteral("CODIGO_TIPO_FORNECEDOR"), QStringLiteral("DESCRICAO"));
    b_tipoFornecedor = BotaoDePesquisa(DBEdit_TipoFornecedor);
    b_tipoFornecedor->OnClick = [this](QObject *) {
        Pesquisa(DBEdit_TipoFornecedor, FornecedorSQL::PesquisaTipoFornecedor, 2, 1,
                 QStringLiteral("CODIGO_TIPO_FORNECEDOR"), &TF_Entidade2_Fornecedor::DBEdit_TipoFornecedorExit);
    };
    DBEdit_TipoFornecedor->OnExit = [this](QObject *s) { DBEdit_TipoFornecedorExit(s); };
    rgFormaEnvioCotacao = new DBRadioGroup(info, QStringLiteral("rgFormaEnvioCotacao"), QStringLiteral("Formato Envio Cotação"),
                                           {QStringLiteral("Impresso"), QStringLiteral("E-mail"), QStringLiteral("Web")},
                                           nullptr, QStringLiteral("FORMA_ENVIO_COTACAO"),
                                           {QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("W")});
    rgSituacao = new DBRadioGroup(info, QStringLiteral("rgSituacao"), QStringLiteral("Situação"),
                                  {QStringLiteral("Ativo"), QStringLiteral("Inativo")}, nullptr, QStringLiteral("SITUACAO"),
                                  {QStringLiteral("A"), QStringLiteral("I")});
    rgTipoFornecedor = new DBRadioGroup(info, QStringLiteral("rgTipoFornecedor"), QStringLiteral("Tipo Fornecedor"),
                                        {QStringLiteral("Material"), QStringLiteral("Matéria-Prima")}, nullptr,
                                        QStringLiteral("TIPO_FORNECEDOR"), {QStringLiteral("M"), QStringLiteral("P")});
    rgTipoFornecedor->OnClick = [this](QObject *s) { rgTipoFornecedorClick(s); };
    info->AddRow(Linha(info, {rgFormaEnvioCotacao, rgSituacao, rgTipoFornecedor}));
    cbPrazoFixo = Marca(info, QStringLiteral("cbPrazoFixo"), QStringLiteral("Sujeito a Prazos Fixos para Vencimentos"),
                        QStringLiteral("SUJEITO_PRAZO_FIXO_VECTO"));
    cbPrazoFixo->setToolTip(QStringLiteral("Os vencimentos dos títulos gerados através de Nota Entrada serão ajustados "
                                           "conforme prazo fixo estabelecido"));
    pnlPessoaFisica = new Panel(info, QStringLiteral("pnlPessoaFisica"));
    DBEdit_OrgaoEmissorRG = Campo(pnlPessoaFisica, QStringLiteral("DBEdit_OrgaoEmissorRG"), QStringLiteral("Orgão Emissor RG"),
                                  QStringLiteral("ORGAO_EMISSOR_RG"));
    DBEdit_OrgaoEmissorRG->SetCharCase(EditCharCase::UpperCase);
    DBEdit_InscricaoINSS = Campo(pnlPessoaFisica, QStringLiteral("DBEdit_InscricaoINSS"), QStringLiteral("Número Inscrição INSS"),
                                 QStringLiteral("NUMERO_INSCRICAO_INSS"));
    info->AddRow(pnlPessoaFisica);
    gbSEFIP = Grupo(info, QStringLiteral("SEFIP"));
    DBEdit_CBO = Campo(gbSEFIP, QStringLiteral("DBEdit_CBO"), QStringLiteral("CBO"), QStringLiteral("CBO"));

    // --- Recebimento
    Panel *rec = TabRecebimento;
    cbOrgaoSanitario = new DBLookupComboBox(rec, QStringLiteral("cbOrgaoSanitario"), nullptr, QStringLiteral("ORGAO_SANITARIO"),
                                            Q_OrgaoSanitario, QStringLiteral("CODIGO"), QStringLiteral("CODIGO"));
    rec->AddRow(QStringLiteral("Órgão Sanitário"), cbOrgaoSanitario);
    DBEdit_SIF = Campo(rec, QStringLiteral("DBEdit_SIF"), QStringLiteral("SIF"), QStringLiteral("SIF"));
    DBEdit_SIF->setMaxLength(6);
    QStringList formas, codigos{QString()};
    formas << DescricaoFormaRecepcao(QString());
    for (const char *c : {"0", "1", "2", "3", "4"}) {
        codigos << QLatin1String(c);
        formas << DescricaoFormaRecepcao(QLatin1String(c));
    }
    cbFormaRecepcao = new DBComboBox(rec, QStringLiteral("cbFormaRecepcao"), formas, nullptr,
                                     QStringLiteral("FORMA_RECEPCAO_PROD_MAT"), codigos);
    rec->AddRow(QStringLiteral("Forma Recepção Produtos/Materiais"), cbFormaRecepcao);
    connect(cbFormaRecepcao, QOverload<int>::of(&QComboBox::activated), this, [this](int) { cbFormaRecepcaoChange(cbFormaRecepcao); });
    DBEdit_ModeloArquivo = Codigo(rec, QStringLiteral("DBEdit_ModeloArquivo"), QStringLiteral("Modelo Arquivo"),
                                  QStringLiteral("ID_LAYOUT_ARQUIVO_EXP_REC"), QStringLiteral("DESCRICAO_MODELO_ARQUIVO"));
    b_modeloArquivo = BotaoDePesquisa(DBEdit_ModeloArquivo);
    b_modeloArquivo->OnClick = [this](QObject *) {
        Pesquisa(DBEdit_ModeloArquivo, FornecedorSQL::PesquisaModeloArquivo, 1, 2, QStringLiteral("ID_LAYOUT_ARQUIVO_EXP_REC"),
                 &TF_Entidade2_Fornecedor::DBEdit_ModeloArquivoExit, QStringLiteral("Pesquisa Modelo Arquivo"));
    };
    DBEdit_ModeloArquivo->OnExit = [this](QObject *s) { DBEdit_ModeloArquivoExit(s); };
    DBEdit_ModeloEtiqueta = Codigo(rec, QStringLiteral("DBEdit_ModeloEtiqueta"), QStringLiteral("Modelo Etiqueta"),
                                   QStringLiteral("ID_LAYOUT_ETIQUETA_TERCEIROS"), QStringLiteral("DESCRICAO_MODELO_ETIQUETA"));
    b_modeloEtiqueta = BotaoDePesquisa(DBEdit_ModeloEtiqueta);
    b_modeloEtiqueta->OnClick = [this](QObject *) {
        Pesquisa(DBEdit_ModeloEtiqueta, FornecedorSQL::PesquisaModeloEtiqueta, 1, 2,
                 QStringLiteral("ID_LAYOUT_ETIQUETA_TERCEIROS"), &TF_Entidade2_Fornecedor::DBEdit_ModeloEtiquetaExit,
                 QStringLiteral("Pesquisa Modelo Etiqueta"));
    };
    DBEdit_ModeloEtiqueta->OnExit = [this](QObject *s) { DBEdit_ModeloEtiquetaExit(s); };

    // --- Fiscal
    Panel *fis = TabFiscal;
    fis->AddRow(new DBRadioGroup(fis, QStringLiteral("rgFormaCalculoDifal"), QStringLiteral("Forma Cálculo Difal"),
                                 {QStringLiteral("Base Única (Por Fora)"), QStringLiteral("Base Dupla (Por Dentro)")}, nullptr,
                                 QStringLiteral("FORMA_CALCULO_DIFAL"), {QStringLiteral("U"), QStringLiteral("D")}));
    cbRetencaoIVA = Marca(fis, QStringLiteral("cbRetencaoIVA"), QStringLiteral("Sujeito a Retenção IVA"),
                          QStringLiteral("SUJEITO_RETENCAO_IVA"));
    cbLiminarICMS = Marca(fis, QStringLiteral("cbLiminarICMS"),
                          QStringLiteral("Possui liminar sobre \"Exclusão do ICMS e FECP da base de cálculo de PIS/COFINS\""),
                          QStringLiteral("LIMINAR_EXCLUIR_ICMS_BASE_PIS"));
    cbPrevidencia = Marca(fis, QStringLiteral("cbPrevidencia"),
                          QStringLiteral("Contribuinte da \"Contribuição Previdenciaria sobre a Receita Bruta\""),
                          QStringLiteral("PREVIDENCIA_SOBRE_RECEITA_BRU"));
    auto *natureza = new DBComboBox(fis, QStringLiteral("cbNaturezaEstabelecimento"),
                                    {QString(), QStringLiteral("Distribuidor"), QStringLiteral("Fabricante"),
                                     QStringLiteral("Operador Logístico"), QStringLiteral("Importador")},
                                    nullptr, QStringLiteral("NATUREZA_ESTABELECIMENTO"),
                                    {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                     QStringLiteral("4")});
    fis->AddRow(QStringLiteral("Natureza Estabelecimento"), natureza);

    // --- Índices de desempenho
    Panel *ind = TabIndices;
    for (const auto &[coluna, rotulo] : {std::pair{"PRECO_JUSTO", "Preço Justo"}, {"QUALIDADE", "Qualidade"},
                                         {"PONTUALIDADE", "Pontualidade"}, {"ATENDIMENTO", "Atendimento"}})
        Campo(ind, QStringLiteral("DBEdit_") + QLatin1String(coluna), QString::fromUtf8(rotulo), QLatin1String(coluna));
    DBEdit *total = Campo(ind, QStringLiteral("DBEdit_IndiceDesempenho"), QStringLiteral("Total"), QStringLiteral("INDICE_DESEMPENHO"));
    total->setReadOnly(true);
    total->setEnabled(false);
    for (const auto &[coluna, rotulo] : {std::pair{"CHEQUE_DEVOLVIDO", "Cheque Devolvido"}, {"CHEQUE_ROUBADO", "Cheque Roubado"},
                                         {"PROTESTO", "Protesto"}, {"ACAO_JUDICIAL", "Ação Judicial"},
                                         {"PONTUALIDADE_PAGTOS", "Pontualidade Pagamento"}})
        Marca(ind, QStringLiteral("cb") + QLatin1String(coluna), QString::fromUtf8(rotulo), QLatin1String(coluna));
    for (const auto &[coluna, rotulo] : {std::pair{"BALANCO_ATUAL", "Balanço Atual"}, {"BALANCO_ULTIMO", "Último Balanço"},
                                         {"BALANCO_PENULTIMO", "Penúltimo Balanço"}})
        ind->AddRow(new DBRadioGroup(ind, QStringLiteral("rg") + QLatin1String(coluna), QString::fromUtf8(rotulo),
                                     {QStringLiteral("Bom"), QStringLiteral("Ruim"), QStringLiteral("Ótimo")}, nullptr,
                                     QLatin1String(coluna), {QStringLiteral("B"), QStringLiteral("R"), QStringLiteral("O")}));

    // --- Contabilidade
    DBEdit_Conta_Contabil = Codigo(TabContabilidade, QStringLiteral("DBEdit_Conta_Contabil"), QStringLiteral("Conta Contábil"),
                                   QStringLiteral("CONTA"), QStringLiteral("DESCRICAO_CONTA"));
    DBEdit_Historico = Codigo(TabContabilidade, QStringLiteral("DBEdit_Historico"), QStringLiteral("Histórico"),
                              QStringLiteral("CODIGO_HISTORICO"), QStringLiteral("DESCRICAO_HISTORICO"));
    ContasEmpresa = new ContasEmpresaFornecedor(*this, TabContabilidade);
    ContasCategoria = new ContasCategoriaFornecedor(*this, TabContabilidade);
    ContaAnalitica = new ContaAnaliticaFornecedor(*this, TabContabilidade);
    BotaoDePesquisa(DBEdit_Conta_Contabil)->OnClick = [this](QObject *) {
        VerificaContasFornecedor(0);
        Pesquisa(DBEdit_Conta_Contabil,
                 (QByteArray(FornecedorSQL::PesquisaContaFornecedor) + FornecedorSQL::ContaDeFornecedor + " ORDER BY 3 ").constData(), 1, 2,
                 QStringLiteral("CONTA"), &TF_Entidade2_Fornecedor::dbeContaContabilExit);
    };
    DBEdit_Conta_Contabil->OnExit = [this](QObject *s) { dbeContaContabilExit(s); };
    BotaoDePesquisa(DBEdit_Historico)->OnClick = [this](QObject *) {
        Pesquisa(DBEdit_Historico, FornecedorSQL::PesquisaHistorico, 2, 1, QStringLiteral("CODIGO_HISTORICO"),
                 &TF_Entidade2_Fornecedor::DBEdit3Exit);
    };
    DBEdit_Historico->OnExit = [this](QObject *s) { DBEdit3Exit(s); };

    // --- Histórico de bloqueio
    DBGrid_HistoricoBloqueio = new DBGrid(TabHistoricoBloqueio, QStringLiteral("DBGrid_HistoricoBloqueio"), Q_HistoricoBloqueio);
    DBGrid_HistoricoBloqueio->SetReadOnly(true);
    DBGrid_HistoricoBloqueio->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 130);
    DBGrid_HistoricoBloqueio->AddColumn(QStringLiteral("MOTIVO"), QStringLiteral("Motivo"), 300);
    DBGrid_HistoricoBloqueio->AddColumn(QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("Tipo"), 100);
    DBGrid_HistoricoBloqueio->AddColumn(QStringLiteral("USUARIO"), QStringLiteral("Usuário"), 100);
    TabHistoricoBloqueio->AddRow(DBGrid_HistoricoBloqueio);

    // --- Contas Bancárias
    QWidget *barra = Barra(TabContasBancarias);
    SpeedButton4 = Botao(barra, QStringLiteral("SpeedButton4"), QStringLiteral("&Adiciona"));
    SpeedButton6 = Botao(barra, QStringLiteral("SpeedButton6"), QStringLiteral("&Modifica"));
    SpeedButton7 = Botao(barra, QStringLiteral("SpeedButton7"), QStringLiteral("&Exclui"));
    SpeedButton4->OnClick = [this](QObject *s) { SpeedButton4Click(s); };
    SpeedButton6->OnClick = [this](QObject *s) { SpeedButton6Click(s); };
    SpeedButton7->OnClick = [this](QObject *s) { SpeedButton7Click(s); };
    DBGrid4 = new DBGrid(TabContasBancarias, QStringLiteral("DBGrid4"), Q_ContaCorrenteEntidade);
    DBGrid4->SetReadOnly(true);
    for (const auto &[coluna, titulo, largura] :
         {std::tuple{"CODIGO_BANCO", "Banco", 50}, {"NOME_BANCO", "Descrição", 160}, {"AGENCIA", "Agência", 60},
          {"DIGITO_AGENCIA", "DV", 30}, {"CONTA", "Conta", 80}, {"DIGITO_CONTA", "DV", 30},
          {"DESCRICAO_TIPO_CONTA", "Tipo", 70}, {"DESCRICAO_ATIVA", "Ativa", 45}, {"NOME", "Favorecido", 200}})
        DBGrid4->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo), largura);
    // Inactive accounts in italics, greyed.
    auto inativa = [this](int linha) {
        const Field *ativa = Q_ContaCorrenteEntidade->FindField(QStringLiteral("ATIVA"));
        return ativa && DBGrid4->Model()->ValueAt(linha, *ativa).toInt() != 1;
    };
    DBGrid4->OnRowFont = [this, inativa](int linha) -> std::optional<QFont> {
        if (!inativa(linha))
            return std::nullopt;
        QFont f = DBGrid4->font();
        f.setItalic(true);
        return f;
    };
    DBGrid4->OnRowTextColor = [inativa](int linha) { return inativa(linha) ? QColor(Qt::darkGray) : QColor(); };
    DBGrid4->OnDblClick = [this](QObject *s) { SpeedButton6Click(s); };
    TabContasBancarias->AddRow(DBGrid4);

    // --- Ocorrência and Armazém: a grid, its buttons and their menu.
    const auto listaFilha = [this](TabSheet *pagina, DBGrid *grade, std::array<std::pair<const char *, const char *>, 3> botoes,
                                   std::array<SpeedButton **, 3> destino, std::array<void (TF_Entidade2_Fornecedor::*)(QObject *), 3> acoes) {
        grade->SetReadOnly(true);
        QWidget *barra = Barra(pagina);
        pagina->AddRow(grade);
        auto *menu = new PopupMenu(this, QStringLiteral("PopupMenu_") + grade->objectName());
        const QKeySequence atalhos[] = {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Delete)};
        const char *itens[] = {"&Adiciona", "&Modifica", "&Exclui"};
        for (int i = 0; i < 3; ++i) {
            SpeedButton *b = Botao(barra, QLatin1String(botoes[i].first), QString::fromUtf8(botoes[i].second));
            *destino[i] = b;
            const auto acao = acoes[i];
            b->OnClick = [this, acao](QObject *s) { (this->*acao)(s); };
            menu->Add(QLatin1String(botoes[i].first) + QStringLiteral("_Menu"), QString::fromUtf8(itens[i]), atalhos[i],
                      [b](QObject *) { b->Click(); });
        }
        MenuDaGrade(this, menu, grade);
    };
    DBGrid_Ocorrencia = new DBGrid(TabOcorrencia, QStringLiteral("DBGrid_Ocorrencia"), Q_Ocorrencia);
    for (const auto &[coluna, titulo, largura] :
         {std::tuple{"ID_OCORRENCIA_FORNECEDOR", "Número", 70}, {"USUARIO", "Criação", 100}, {"DATA_CRIACAO", "Data", 90},
          {"USUARIO_LEITURA", "Baixado", 100}, {"DATA_LEITURA", "Data", 90}})
        DBGrid_Ocorrencia->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo), largura);
    listaFilha(TabOcorrencia, DBGrid_Ocorrencia, {{{"SpeedButton1", "Adiciona"}, {"b_modifica_ocorrencia", "Modifica"}, {"SpeedButton5", "Exclui"}}},
               {&SpeedButton1, &b_modifica_ocorrencia, &SpeedButton5},
               {&TF_Entidade2_Fornecedor::SpeedButton1Click, &TF_Entidade2_Fornecedor::b_modifica_ocorrenciaClick,
                &TF_Entidade2_Fornecedor::SpeedButton5Click});
    DBGrid_Armazem = new DBGrid(TabArmazem, QStringLiteral("DBGrid_Armazem"), qryArmazem);
    for (const auto &[coluna, titulo, largura] :
         {std::tuple{"NOME", "Nome", 160}, {"ENDERECO", "Endereço", 160}, {"BAIRRO", "Bairro", 100}, {"CIDADE", "Cidade", 100},
          {"ESTADO", "UF", 30}, {"CEP", "CEP", 70}, {"UNIDADE_MEDIDA", "Unidade Medida", 90}, {"CAPACIDADE_ARMAZENAMENTO", "Capacidade", 100},
          {"OBSERVACAO", "Observação", 160}})
        DBGrid_Armazem->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo), largura);
    DBGrid_Armazem->ColumnByField(QStringLiteral("CAPACIDADE_ARMAZENAMENTO"))->DisplayFormat = QStringLiteral("#,##0.000");
    listaFilha(TabArmazem, DBGrid_Armazem, {{{"btnAddArmazem", "&Adiciona"}, {"btnModificaArmazem", "&Modifica"}, {"btnExcluiArmazem", "&Exclui"}}},
               {&btnAddArmazem, &btnModificaArmazem, &btnExcluiArmazem},
               {&TF_Entidade2_Fornecedor::btnAddArmazemClick, &TF_Entidade2_Fornecedor::btnModificaArmazemClick,
                &TF_Entidade2_Fornecedor::btnExcluiArmazemClick});

    Fornecimento = new FornecimentoFornecedor(*this, TabFornecimento);

    FirstTabField = DBEdit_CgcMatriz;
    resize(760, 680);
}

// --- Opening ----------------------------------------------------------------------------------

void TF_Entidade2_Fornecedor::FormCreate(QObject *Sender)
{
    MascaraCNPJ = RetornaConfiguracao(QStringLiteral("mascara_cnpj")).toString();
    TF_Entidade2_Papel::FormCreate(Sender);
    F_Entidade2_Fornecedor = this;
    connect(this, &QObject::destroyed, [] { F_Entidade2_Fornecedor = nullptr; });
    PageControl1->SetActivePage(TabInformacoes);
    Q_OrgaoSanitario->Open();
    cbOrgaoSanitario->Reload();
    AbreContasBancarias();
    Fornecimento->Abre();
    ContasEmpresa->Abre();
    ContasCategoria->Abre();
    // Occurrences and warehouses of the supplier as it is now (none for a new one).
    for (Query *q : {Q_Ocorrencia, qryArmazem}) {
        q->Close();
        q->ParamByName(QStringLiteral("CODIGO_FORNECEDOR"))
            .SetValue(qryFornecedor->IsEmpty() ? Variant() : qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
        q->Open();
    }
}

void TF_Entidade2_Fornecedor::qryFornecedorAfterOpen()
{
    DBEdit_CgcMatriz->SetEditMask(MascaraCNPJ);
    DBEdit_InscricaoINSS->SetEditMask(QStringLiteral("999.99999.99-9;0;_"));
    DBEdit_CBO->SetEditMask(QStringLiteral("9999-99;0;_"));
    AtualizaBloqueio();
}

bool TF_Entidade2_Fornecedor::Editavel() const
{
    return EntidadeAtiva() && !SomenteConsulta;
}

void TF_Entidade2_Fornecedor::FormShow(QObject *Sender)
{
    const Query *e = F_Entidade2_Detalhe->qryEntidade;
    pnlPessoaFisica->setVisible(texto(e, "TIPO_ENTIDADE") == QLatin1String("F"));
    gbSEFIP->parentWidget()->setVisible(RetornaConfiguracao(QStringLiteral("utiliza_folha_pagamento")).toInt() == 1 &&
                                        texto(qryFornecedor, "TIPO_PESSOA") == QLatin1String("F"));
    {
        Query ramo(QStringLiteral("Data_Base"));
        ramo.SQL.SetText(QString::fromUtf8(FornecedorSQL::RamoAtividade));
        ramo.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(RetornaEmpresa());
        ramo.Open();
        PageControl1->setTabVisible(PageControl1->indexOf(TabArmazem),
                                    !ramo.IsEmpty() && texto(&ramo, "RAMO_ATIVIDADE") == QLatin1String("AGRI"));
    }
    TF_Entidade2_Papel::FormShow(Sender);
    b_bloquear->SetEnabled(Editavel());
    maxChave_ = tamanhoChave(texto(qryFornecedor, "TIPO_CHAVE"));
    HabilitaSanitario();
    HabilitaAgencia();
}

// --- New row and checks -----------------------------------------------------------------------

void TF_Entidade2_Fornecedor::qryFornecedorAfterInsert()
{
    auto valor = [this](const char *coluna, const QString &v) { qryFornecedor->FieldByName(QLatin1String(coluna)).SetAsString(v); };
    valor("TIPO_FORNECEDOR", QStringLiteral("M"));
    valor("SITUACAO", QStringLiteral("A"));
    valor("TIPO_CONTA", QStringLiteral("1"));
    for (const char *c : {"BALANCO_ATUAL", "BALANCO_ULTIMO", "BALANCO_PENULTIMO"})
        valor(c, QStringLiteral("B"));
    for (const char *c : {"PRECO_JUSTO", "QUALIDADE", "PONTUALIDADE", "ATENDIMENTO"})
        qryFornecedor->FieldByName(QLatin1String(c)).SetAsInteger(0);
    valor("FORMA_ENVIO_COTACAO", QStringLiteral("W"));
    valor("FORMA_CALCULO_DIFAL", QStringLiteral("U"));
    qryFornecedor->FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(IdEntidade());

    Query padrao(QStringLiteral("Data_Base"));
    padrao.SQL.SetText(QString::fromUtf8(FornecedorSQL::ContaPadrao));
    padrao.Open();
    if (!padrao.IsEmpty()) {
        valor("CONTA", texto(&padrao, "conta"));
        qryFornecedor->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).SetValue(padrao.FieldByName(QStringLiteral("codigo_conta_contabil")).Value());
        valor("DESCRICAO_CONTA", texto(&padrao, "descricao"));
    }
    const bool iva = RetornaConfiguracao(QStringLiteral("codigo_pais_empresa")).toInt() == 5860;
    valor("SUJEITO_RETENCAO_IVA", iva ? QStringLiteral("1") : QStringLiteral("0"));
    for (const char *c : {"SUJEITO_PRAZO_FIXO_VECTO", "PREVIDENCIA_SOBRE_RECEITA_BRU", "LIMINAR_EXCLUIR_ICMS_BASE_PIS"})
        valor(c, QStringLiteral("0"));
    valor("FORMA_LANCAMENTO", QStringLiteral("B"));
    qryFornecedor->FieldByName(QStringLiteral("NATUREZA_ESTABELECIMENTO")).SetAsInteger(0);
}

void TF_Entidade2_Fornecedor::Recusa(const QString &Mensagem, TabSheet *Pagina, QWidget *Campo)
{
    if (Pagina)
        PageControl1->SetActivePage(Pagina);
    Dialogs::MessageDlg(Mensagem, MsgDlgType::Error, mbOK);
    if (Campo && Campo->isEnabled() && Campo->isVisible())
        Campo->setFocus(Qt::OtherFocusReason);
    throw Abort();
}

void TF_Entidade2_Fornecedor::qryFornecedorBeforePost()
{
    DataSet *q = qryFornecedor;
    const QString forma = texto(q, "FORMA_RECEPCAO_PROD_MAT");
    const QString selecionada = QStringLiteral("Foi selecionada a Forma Recepção Produtos/Materiais \"%1\"!").arg(DescricaoFormaRecepcao(forma));
    if (forma == QLatin1String("0") && q->FieldByName(QStringLiteral("ID_LAYOUT_ARQUIVO_EXP_REC")).IsNull())
        Recusa(QStringLiteral("Campo Modelo Arquivo é obrigatório preenchimento!\r\n") + selecionada, TabRecebimento,
               DBEdit_ModeloArquivo);
    if (forma == QLatin1String("1") && q->FieldByName(QStringLiteral("ID_LAYOUT_ETIQUETA_TERCEIROS")).IsNull())
        Recusa(QStringLiteral("Campo Modelo Etiqueta obrigatório preenchimento!\r\n") + selecionada, TabRecebimento,
               DBEdit_ModeloEtiqueta);

    // The account typed becomes its key: a last-level, active account only.
    Field &codigoConta = q->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL"));
    if (q->FieldByName(QStringLiteral("CONTA")).IsNull() || texto(q, "CONTA").trimmed().isEmpty()) {
        codigoConta.Clear();
    } else {
        Query conta(QStringLiteral("Data_Base"));
        conta.SQL.SetText(QString::fromUtf8(FornecedorSQL::ContaDoNumero));
        conta.ParamByName(QStringLiteral("Conta")).SetAsString(texto(q, "CONTA"));
        conta.Open();
        if (conta.IsEmpty())
            Recusa(QStringLiteral("Conta Contábil não cadastrada!"), nullptr, DBEdit_Conta_Contabil);
        if (conta.FieldByName(QStringLiteral("ativa")).AsInteger() == 0)
            Recusa(QStringLiteral("Conta Contábil informada está desativada!"), nullptr, DBEdit_Conta_Contabil);
        if (conta.FieldByName(QStringLiteral("possui_filhos")).AsInteger() > 0)
            Recusa(QStringLiteral("A conta contábil não é do último nível !"), nullptr, nullptr);
        codigoConta.SetValue(conta.FieldByName(QStringLiteral("codigo_conta_contabil")).Value());
    }

    const QString historico = texto(q, "CODIGO_HISTORICO").trimmed();
    Field &idHistorico = q->FieldByName(QStringLiteral("ID_HISTORICO"));
    if (historico.isEmpty())
        idHistorico.Clear();
    else
        idHistorico.SetValue(RetornaValorCampo(QStringLiteral("kavro_fis.historico"), QStringLiteral("id_historico"),
                                               QStringLiteral("codigo_historico"), QString(), Variant(historico)));

    Field &idTipo = q->FieldByName(QStringLiteral("ID_TIPO_FORNECEDOR"));
    if (texto(q, "CODIGO_TIPO_FORNECEDOR").trimmed().isEmpty()) {
        idTipo.Clear();
    } else {
        Query tipo(QStringLiteral("Data_Base"));
        tipo.SQL.SetText(QString::fromUtf8(FornecedorSQL::TipoFornecedor));
        tipo.ParamByName(QStringLiteral("CODIGO")).SetAsString(texto(q, "CODIGO_TIPO_FORNECEDOR").trimmed());
        tipo.Open();
        if (tipo.IsEmpty())
            Recusa(QStringLiteral("Tipo Fornecedor Inválido !"), nullptr, DBEdit_TipoFornecedor);
        idTipo.SetValue(tipo.FieldByName(QStringLiteral("ID_TIPO_FORNECEDOR")).Value());
    }

    const QString sif = texto(q, "SIF").trimmed();
    const QString orgao = texto(q, "ORGAO_SANITARIO").trimmed();
    if (texto(q, "TIPO_FORNECEDOR").trimmed() == QLatin1String("P") && !sif.isEmpty() && orgao.isEmpty())
        Recusa(QStringLiteral("Atenção! Órgão Sanitário deve ser informado! Por favor, verifique!!"), TabRecebimento,
               cbOrgaoSanitario);
    if (sif.isEmpty() && !orgao.isEmpty())
        q->FieldByName(QStringLiteral("ORGAO_SANITARIO")).Clear();

    const QString pagamento = texto(q, "FORMA_LANCAMENTO");
    if (pagamento == QLatin1String("P")) {
        if (texto(q, "TIPO_CHAVE").isEmpty())
            Recusa(QStringLiteral("Atenção! É obrigatório informar o Tipo Chave Pix! Por favor, verifique!!"), TabInformacoes,
                   rgTipoChave);
        if (texto(q, "CHAVE_PIX").isEmpty())
            Recusa(QStringLiteral("Atenção! É obrigatório informar a Chave Pix! Por favor, verifique!!"), TabInformacoes,
                   DBMemo_ChavePix);
        if (const auto recusa = RecusaChavePix(texto(q, "TIPO_CHAVE"), texto(q, "CHAVE_PIX")))
            Recusa(*recusa, nullptr, nullptr);
    } else if (pagamento == QLatin1String("D")) {
        const struct {
            const char *coluna;
            const char *mensagem;
            QWidget *campo;
        } exigidos[] = {
            {"CODIGO_BANCO", "Atenção! É obrigatório informar o Banco! Por favor, verifique!!", DBEdit_Banco},
            {"CODIGO_AGENCIA", "Atenção! É obrigatório informar a Agência! Por favor, verifique!!", DBEdit_Agencia},
            {"CONTA_CORRENTE_FORNECEDOR", "Atenção! É obrigatório informar a Conta! Por favor, verifique!!", DBEdit_Conta},
        };
        for (const auto &e : exigidos)
            if (texto(q, e.coluna).isEmpty())
                Recusa(QString::fromUtf8(e.mensagem), TabInformacoes, e.campo);
    }
}

// --- Saving -----------------------------------------------------------------------------------

void TF_Entidade2_Fornecedor::CopiaEntidade()
{
    DataSet *q = qryFornecedor;
    if (q->State() == DataSetState::Insert)
        q->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).SetAsInteger(Entidade.CodigoEntidade);
    q->FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(Entidade.ID);
    CopiaTextosEntidade({{"TIPO_PESSOA", &TEntidade::TipoPessoa}, {"CGC", &TEntidade::CGC},
                         {"INSCRICAO_ESTADUAL", &TEntidade::IE}, {"RAZAO_SOCIAL", &TEntidade::Nome},
                         {"NOME_FANTASIA", &TEntidade::Fantasia}, {"CEP", &TEntidade::CEP},
                         {"ENDERECO", &TEntidade::Endereco}, {"NUMERO", &TEntidade::Numero},
                         {"BAIRRO", &TEntidade::Bairro}, {"CIDADE", &TEntidade::Cidade}, {"UF", &TEntidade::UF},
                         {"CAIXA_POSTAL", &TEntidade::CaixaPostal}, {"E_MAIL", &TEntidade::EMail},
                         {"FONE", &TEntidade::Fone}, {"FAX", &TEntidade::FAX}});
}

bool TF_Entidade2_Fornecedor::GravaDados()
{
    try {
        TF_Entidade2_Papel::GravaDados();
    } catch (const Abort &) {
        throw;
    } catch (const EDatabaseError &e) {
        Dialogs::MessageDlg(QStringLiteral("Erro durante a gravação dos dados.\r") + TraduzErro(e, this).Texto,
                            MsgDlgType::Error, mbOK);
        throw Abort();
    }
    AtualizaBloqueio();
    return true;
}

void TF_Entidade2_Fornecedor::B_GravaClick(QObject *Sender)
{
    if (!B_Grava->Enabled())
        return;
    ExecutaOnExit();
    DBMemo_ChavePixExit(DBMemo_ChavePix);
    TF_Entidade2_Papel::B_GravaClick(Sender);
}

bool TF_Entidade2_Fornecedor::GravaPrimeiro()
{
    if (qryFornecedor->IsEmpty() && qryFornecedor->State() != DataSetState::Insert)
        qryFornecedor->Insert();
    if (Editando())
        return GravaDados();
    return true;
}

// --- Purchase block ---------------------------------------------------------------------------

QString TF_Entidade2_Fornecedor::SituacaoBloqueio() const
{
    if (qryFornecedor->IsEmpty() || qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).IsNull())
        return {};
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(FornecedorSQL::SituacaoBloqueio));
    q.ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    q.Open();
    return q.IsEmpty() ? QString() : texto(&q, "TIPO");
}

void TF_Entidade2_Fornecedor::AtualizaBloqueio()
{
    b_bloquear->SetCaption(SituacaoBloqueio() == QLatin1String("B") ? QStringLiteral("Des&bloquear Compra")
                                                                      : QStringLiteral("&Bloquear Compra"));
    Q_HistoricoBloqueio->Close();
    Q_HistoricoBloqueio->ParamByName(QStringLiteral("CODIGO_FORNECEDOR"))
        .SetValue(qryFornecedor->IsEmpty() ? Variant() : qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    Q_HistoricoBloqueio->Open();
}

void TF_Entidade2_Fornecedor::b_bloquearClick(QObject *)
{
    if (!b_bloquear->Enabled())
        return;
    QString motivo;
    if (!Dialogs::InputQuery(QStringLiteral("Motivo"), QStringLiteral("Motivo: "), motivo))
        return;
    // The history refers to the stored supplier: a supplier being created is stored first.
    if (qryFornecedor->IsEmpty() || qryFornecedor->State() == DataSetState::Insert)
        if (!GravaPrimeiro())
            return;
    Query ins(QStringLiteral("Data_Base"));
    ins.SQL.SetText(QString::fromUtf8(FornecedorSQL::InsereBloqueio));
    ins.ParamByName(QStringLiteral("MOTIVO")).SetAsString(motivo);
    ins.ParamByName(QStringLiteral("TIPO")).SetAsString(SituacaoBloqueio() == QLatin1String("B") ? QStringLiteral("D")
                                                                                                  : QStringLiteral("B"));
    ins.ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    ins.ExecSQL();
    AtualizaBloqueio();
}

// --- Field rules ------------------------------------------------------------------------------

void TF_Entidade2_Fornecedor::rgTipoChaveClick(QObject *)
{
    rgTipoChave->Reload();
    maxChave_ = tamanhoChave(texto(qryFornecedor, "TIPO_CHAVE"));
    DBMemo_ChavePix->clear();
    if (Editando())
        qryFornecedor->FieldByName(QStringLiteral("CHAVE_PIX")).Clear();
}

void TF_Entidade2_Fornecedor::DBMemo_ChavePixExit(QObject *)
{
    DBMemo_ChavePix->CommitText();
    const QString tipo = texto(qryFornecedor, "TIPO_CHAVE");
    const QString chave = DBMemo_ChavePix->toPlainText();
    if (chave.trimmed().isEmpty() || (tipo != QLatin1String("02") && tipo != CpfCnpj))
        return;
    if (const auto recusa = RecusaChavePix(tipo, chave)) {
        Dialogs::MessageDlg(*recusa, MsgDlgType::Error, mbOK);
        throw Abort();
    }
}

void TF_Entidade2_Fornecedor::rgTipoFornecedorClick(QObject *)
{
    rgTipoFornecedor->Reload();
    HabilitaSanitario();
}

void TF_Entidade2_Fornecedor::HabilitaSanitario()
{
    const bool materiaPrima = texto(qryFornecedor, "TIPO_FORNECEDOR") == QLatin1String("P") && Editavel();
    for (QWidget *w : {static_cast<QWidget *>(DBEdit_SIF), static_cast<QWidget *>(cbOrgaoSanitario)}) {
        w->setEnabled(materiaPrima);
        w->setStyleSheet(materiaPrima ? QStringLiteral("background: white") : QStringLiteral("background: palette(button)"));
    }
}

void TF_Entidade2_Fornecedor::HabilitaAgencia()
{
    DBEdit_Agencia->setEnabled(Editavel() && !texto(qryFornecedor, "DESCRICAO_BANCO").isEmpty());
}

void TF_Entidade2_Fornecedor::cbFormaRecepcaoChange(QObject *)
{
    if (!Editando())
        return;
    LimpaModelosRecepcao();
}

void TF_Entidade2_Fornecedor::LimpaModelosRecepcao()
{
    if (!Editando())
        return;
    const ModelosRecepcao limpa = ModelosNaoUsados(texto(qryFornecedor, "FORMA_RECEPCAO_PROD_MAT"));
    if (limpa.LimpaArquivo)
        for (const char *c : {"ID_LAYOUT_ARQUIVO_EXP_REC", "DESCRICAO_MODELO_ARQUIVO"})
            qryFornecedor->FieldByName(QLatin1String(c)).Clear();
    if (limpa.LimpaEtiqueta)
        for (const char *c : {"ID_LAYOUT_ETIQUETA_TERCEIROS", "DESCRICAO_MODELO_ETIQUETA"})
            qryFornecedor->FieldByName(QLatin1String(c)).Clear();
}

void TF_Entidade2_Fornecedor::PageControl1Change(QObject *)
{
    if (PageControl1->ActivePage() == TabContasBancarias)
        AbreContasBancarias();
    else if (PageControl1->ActivePage() == TabContabilidade)
        ContaAnalitica->Entra();
    else if (PageControl1->ActivePage() == TabFornecimento)
        Fornecimento->tsFornecimentoShow();
    LimpaModelosRecepcao();
}

// --- Bank accounts ----------------------------------------------------------------------------

void TF_Entidade2_Fornecedor::AbreContasBancarias()
{
    Q_ContaCorrenteEntidade->Close();
    Q_ContaCorrenteEntidade->ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(IdEntidade());
    Q_ContaCorrenteEntidade->Open();
}

void TF_Entidade2_Fornecedor::Q_ContaCorrenteEntidadeAfterInsert()
{
    DataSet *q = Q_ContaCorrenteEntidade;
    const Query *e = F_Entidade2_Detalhe->qryEntidade;
    q->FieldByName(QStringLiteral("ID_CONTA_CORRENTE_ENTIDADE"))
        .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CONTA_CORRENTE_ENTIDADE"))));
    q->FieldByName(QStringLiteral("ID_ENTIDADE")).SetValue(qryFornecedor->FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
    q->FieldByName(QStringLiteral("NOME")).SetAsString(texto(qryFornecedor, "RAZAO_SOCIAL"));
    q->FieldByName(QStringLiteral("ATIVA")).SetAsInteger(1);
    q->FieldByName(QStringLiteral("TIPO_CONTA")).SetAsInteger(1);
    q->FieldByName(QStringLiteral("CNPJ_CPF_FAVORECIDO")).SetAsString(texto(e, "CPF_CNPJ"));
    q->FieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO")).SetAsString(texto(e, "TIPO_ENTIDADE"));
    q->FieldByName(QStringLiteral("BENEFICIARIO_TERCEIRO")).SetAsInteger(0);
}

void TF_Entidade2_Fornecedor::Q_ContaCorrenteEntidadeBeforePost()
{
    DataSet *q = Q_ContaCorrenteEntidade;
    q->FieldByName(QStringLiteral("DESCRICAO_ATIVA"))
        .SetAsString(q->FieldByName(QStringLiteral("ATIVA")).AsInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não"));
    q->FieldByName(QStringLiteral("DESCRICAO_TIPO_CONTA"))
        .SetAsString(q->FieldByName(QStringLiteral("TIPO_CONTA")).AsInteger() == 1 ? QStringLiteral("Corrente")
                                                                                      : QStringLiteral("Poupança"));
    Field &favorecido = q->FieldByName(QStringLiteral("ID_ENTIDADE_FAVORECIDO"));
    if (q->State() == DataSetState::Insert || favorecido.Value() != favorecido.OldValue()) {
        Query repetido(QStringLiteral("Data_Base"));
        repetido.SQL.SetText(QString::fromUtf8(FornecedorSQL::FavorecidoRepetido));
        repetido.ParamByName(QStringLiteral("ID_ENTIDADE_FAVORECIDO")).SetAsInteger(favorecido.AsInteger());
        repetido.ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(q->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger());
        repetido.Open();
        if (!repetido.IsEmpty()) {
            Dialogs::MessageDlg(QStringLiteral("Atenção! Favorecido já cadastrado para essa Entidade."), MsgDlgType::Warning, mbOK);
            throw Abort();
        }
    }
    if (q->FieldByName(QStringLiteral("BENEFICIARIO_TERCEIRO")).AsInteger() == 1 &&
        q->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).AsInteger() == 0) {
        Dialogs::MessageDlg(QStringLiteral("Atenção! É Necessário informar o Favorecido!"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
}

template <class Janela>
void TF_Entidade2_Fornecedor::ComandoLista(const std::function<void(Janela *)> &Comando)
{
    if (!GravaPrimeiro())
        return;
    auto *janela = Form::CreateForm<Janela>(this);
    try {
        Comando(janela);
    } catch (...) {
        janela->Free();
        throw;
    }
    janela->Free();
}

void TF_Entidade2_Fornecedor::SpeedButton4Click(QObject *)
{
    if (SpeedButton4->Enabled())
        ComandoLista<TF_Entidade2_Fornecedor_ContasBancarias>([this](TF_Entidade2_Fornecedor_ContasBancarias *j) {
            if (!Q_ContaCorrenteEntidade->Active())
                AbreContasBancarias();
            j->NovoRegistro(Q_ContaCorrenteEntidade);
        });
}

void TF_Entidade2_Fornecedor::SpeedButton6Click(QObject *)
{
    if (SpeedButton6->Enabled() && Q_ContaCorrenteEntidade->Active() && !Q_ContaCorrenteEntidade->IsEmpty())
        ComandoLista<TF_Entidade2_Fornecedor_ContasBancarias>(
            [this](TF_Entidade2_Fornecedor_ContasBancarias *j) { j->AlteraRegistro(Q_ContaCorrenteEntidade); });
}

void TF_Entidade2_Fornecedor::SpeedButton7Click(QObject *)
{
    if (SpeedButton7->Enabled() && Q_ContaCorrenteEntidade->Active() && !Q_ContaCorrenteEntidade->IsEmpty())
        ComandoLista<TF_Entidade2_Fornecedor_ContasBancarias>(
            [this](TF_Entidade2_Fornecedor_ContasBancarias *j) { j->ExcluiRegistro(Q_ContaCorrenteEntidade); });
}

// --- Occurrences and warehouses ---------------------------------------------------------------

void TF_Entidade2_Fornecedor::Q_OcorrenciaAfterInsert()
{
    Q_Ocorrencia->FieldByName(QStringLiteral("ID_OCORRENCIA_FORNECEDOR"))
        .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_MAT.SQ_OCORRENCIA_FORNECEDOR")));
    Q_Ocorrencia->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    Q_Ocorrencia->FieldByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
    Q_Ocorrencia->FieldByName(QStringLiteral("DATA_CRIACAO")).SetAsDateTime(DateTime::today());
}

void TF_Entidade2_Fornecedor::qryArmazemAfterInsert()
{
    qryArmazem->FieldByName(QStringLiteral("ID_ARMAZEM")).SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_MAT.SQ_ID_ARMAZEM")));
    qryArmazem->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
}

void TF_Entidade2_Fornecedor::SpeedButton1Click(QObject *)
{
    if (SpeedButton1->Enabled())
        ComandoLista<TF_Entidade2_Fornecedor_Ocorrencia>([this](TF_Entidade2_Fornecedor_Ocorrencia *j) { j->NovoRegistro(Q_Ocorrencia); });
}

void TF_Entidade2_Fornecedor::b_modifica_ocorrenciaClick(QObject *)
{
    if (b_modifica_ocorrencia->Enabled() && !Q_Ocorrencia->IsEmpty())
        ComandoLista<TF_Entidade2_Fornecedor_Ocorrencia>([this](TF_Entidade2_Fornecedor_Ocorrencia *j) { j->AlteraRegistro(Q_Ocorrencia); });
}

void TF_Entidade2_Fornecedor::SpeedButton5Click(QObject *)
{
    if (SpeedButton5->Enabled() && !Q_Ocorrencia->IsEmpty())
        ComandoLista<TF_Entidade2_Fornecedor_Ocorrencia>([this](TF_Entidade2_Fornecedor_Ocorrencia *j) { j->ExcluiRegistro(Q_Ocorrencia); });
}

void TF_Entidade2_Fornecedor::btnAddArmazemClick(QObject *)
{
    if (btnAddArmazem->Enabled())
        ComandoLista<TF_Entidade2_FornecedorArmazemDetalhe>([this](TF_Entidade2_FornecedorArmazemDetalhe *j) { j->NovoRegistro(qryArmazem); });
}

void TF_Entidade2_Fornecedor::btnModificaArmazemClick(QObject *)
{
    if (btnModificaArmazem->Enabled() && !qryArmazem->IsEmpty())
        ComandoLista<TF_Entidade2_FornecedorArmazemDetalhe>(
            [this](TF_Entidade2_FornecedorArmazemDetalhe *j) { j->AlteraRegistro(qryArmazem); });
}

void TF_Entidade2_Fornecedor::btnExcluiArmazemClick(QObject *)
{
    if (btnExcluiArmazem->Enabled() && !qryArmazem->IsEmpty())
        ComandoLista<TF_Entidade2_FornecedorArmazemDetalhe>(
            [this](TF_Entidade2_FornecedorArmazemDetalhe *j) { j->ExcluiRegistro(qryArmazem); });
}

void TF_Entidade2_Fornecedor::Pesquisa(DBEdit *Campo, const char *Sql, int Resultado, int Padrao, const QString &Coluna,
                                       void (TF_Entidade2_Fornecedor::*Saida)(QObject *), const QString &Titulo)
{
    Campo->setFocus(Qt::OtherFocusReason);
    if (!Titulo.isEmpty())
        TF_PesquisaGlobal2->SetCaption(Titulo);
    const Variant valor = TF_PesquisaGlobal2->Open(QString::fromUtf8(Sql), Resultado, Padrao, 1, pgWordSearch);
    if (valor.isNull())
        return;
    if (!Editando())
        qryFornecedor->Edit();
    qryFornecedor->FieldByName(Coluna).SetValue(valor);
    (this->*Saida)(Campo);
}

void TF_Entidade2_Fornecedor::VerificaContasFornecedor(double Empresa)
{
    const int contas = ValorSQL((QByteArray("SELECT /*PRG # 4371*/ COUNT(1) QTD_CONTA FROM KAVRO_FIS.CONTA_CONTABIL C WHERE ")
                                 + FornecedorSQL::ContaDeFornecedor + " AND (:EMPRESA = 0 OR C.CODIGO_EMPRESA = :EMPRESA)")
                                    .constData(),
                                {{"EMPRESA", Empresa}})
                           .toInt();
    if (contas <= 0)
        Dialogs::MessageDlg(QStringLiteral("Atenção: Usuário sem permissão, Por Favor verifique nos parâmetros contábeis Aba "
                                           "\"Contas de Entidades\"."),
                            MsgDlgType::Information, mbOK);
}

void TF_Entidade2_Fornecedor::dbeContaContabilExit(QObject *)
{
    if (!Editando())
        return;
    Field &descricao = qryFornecedor->FieldByName(QStringLiteral("DESCRICAO_CONTA"));
    const QString conta = texto(qryFornecedor, "CONTA").trimmed();
    if (conta.isEmpty()) {
        descricao.Clear();
        return;
    }
    const Variant d = ValorSQL((QByteArray("SELECT /*PRG # 4371*/ C.DESCRICAO FROM KAVRO_FIS.CONTA_CONTABIL C WHERE C.CONTA = :CONTA AND ")
                                + FornecedorSQL::ContaDeFornecedor + " ORDER BY C.CODIGO_CONTA_CONTABIL")
                                   .constData(),
                               {{"CONTA", conta}});
    descricao.SetValue(d);
    if (d.isNull()) {
        Dialogs::MessageDlg(QStringLiteral("Conta não parametrizada, ou não existe no Quorvane"), MsgDlgType::Warning, mbOK);
        if (DBEdit_Conta_Contabil->isVisible())
            FocaControle(DBEdit_Conta_Contabil);
        throw Abort();
    }
}

void TF_Entidade2_Fornecedor::DBEdit3Exit(QObject *)
{
    if (!Editando())
        return;
    const QString codigo = texto(qryFornecedor, "CODIGO_HISTORICO").trimmed();
    qryFornecedor->FieldByName(QStringLiteral("DESCRICAO_HISTORICO"))
        .SetValue(codigo.isEmpty() ? Variant()
                                   : RetornaValorCampo(QStringLiteral("kavro_fis.historico"), QStringLiteral("descricao"),
                                                       QStringLiteral("codigo_historico"), QString(), Variant(codigo)));
}

void TF_Entidade2_Fornecedor::DBEdit_BancoExit(QObject *)
{
    if (Editando() && !texto(qryFornecedor, "CODIGO_BANCO").isEmpty())
        qryFornecedor->FieldByName(QStringLiteral("DESCRICAO_BANCO"))
            .SetValue(RetornaValorCampo(QStringLiteral("kavro_fin.banco"), QStringLiteral("nome"), QStringLiteral("codigo_banco"),
                                        QString(), Variant(texto(qryFornecedor, "CODIGO_BANCO").toInt())));
    HabilitaAgencia();
}

void TF_Entidade2_Fornecedor::DBEdit_LayoutOrdemCompraExit(QObject *)
{
    if (Editando() && !qryFornecedor->FieldByName(QStringLiteral("ID_LAYOUT_ORDEM_COMPRA")).IsNull())
        qryFornecedor->FieldByName(QStringLiteral("LAYOUT_ORDEM_COMPRA"))
            .SetValue(RetornaValorCampo(QStringLiteral("kavro_mat.layout_ordem_compra"), QStringLiteral("descricao"),
                                        QStringLiteral("id_layout_ordem_compra"), QString(),
                                        qryFornecedor->FieldByName(QStringLiteral("ID_LAYOUT_ORDEM_COMPRA")).Value()));
}

void TF_Entidade2_Fornecedor::DBEdit_TipoFornecedorExit(QObject *)
{
    if (Editando() && !texto(qryFornecedor, "CODIGO_TIPO_FORNECEDOR").isEmpty())
        qryFornecedor->FieldByName(QStringLiteral("DESCRICAO"))
            .SetValue(RetornaValorCampo(QStringLiteral("kavro_mat.tipo_fornecedor"), QStringLiteral("descricao"),
                                        QStringLiteral("codigo_tipo_fornecedor"), QString(),
                                        Variant(texto(qryFornecedor, "CODIGO_TIPO_FORNECEDOR").toInt())));
}

void TF_Entidade2_Fornecedor::DBEdit_ModeloArquivoExit(QObject *)
{
    if (!Editando())
        return;
    Field &id = qryFornecedor->FieldByName(QStringLiteral("ID_LAYOUT_ARQUIVO_EXP_REC"));
    Field &descricao = qryFornecedor->FieldByName(QStringLiteral("DESCRICAO_MODELO_ARQUIVO"));
    if (id.IsNull() || id.AsString().isEmpty()) {
        descricao.Clear();
        return;
    }
    const auto layout = RetornaValoresCampos(QStringLiteral("kavro_ven.layout_arquivo_exp_rec"), QStringLiteral("descricao, ativo, recepcao"),
                                             QStringLiteral("id_layout_arquivo_exp_rec"), QString(), id.Value());
    const QString nome = layout ? layout->ParamByName(QStringLiteral("descricao")).AsString() : QString();
    descricao.SetAsString(nome);
    if (nome.isEmpty()) {
        DBEdit_ModeloArquivo->setFocus(Qt::OtherFocusReason);
        Dialogs::MessageDlg(QStringLiteral("O Modelo Arquivo escolhido não existe ou ainda não foi cadastrado!"), MsgDlgType::Error, mbOK);
        id.Clear();
        descricao.Clear();
        throw Abort();
    }
    QString recusa;
    if (layout->ParamByName(QStringLiteral("ativo")).AsInteger() == 0)
        recusa = QStringLiteral("O Modelo Arquivo escolhido não está Ativo! Por favor, verifique o Cadastro de Layout Arquivo "
                                "Expedição/Recepção!");
    else if (layout->ParamByName(QStringLiteral("recepcao")).AsInteger() == 0)
        recusa = QStringLiteral("O Modelo Arquivo escolhido não é do Tipo \"Recepção\"! Por favor, verifique o Cadastro de "
                                "Layout Arquivo Expedição/Recepção!");
    if (recusa.isEmpty())
        return;
    Dialogs::MessageDlg(recusa, MsgDlgType::Error, mbOK);
    id.Clear();
    descricao.Clear();
    throw Abort();
}

void TF_Entidade2_Fornecedor::DBEdit_ModeloEtiquetaExit(QObject *)
{
    if (!Editando())
        return;
    Field &id = qryFornecedor->FieldByName(QStringLiteral("ID_LAYOUT_ETIQUETA_TERCEIROS"));
    Field &descricao = qryFornecedor->FieldByName(QStringLiteral("DESCRICAO_MODELO_ETIQUETA"));
    if (id.IsNull() || id.AsString().isEmpty()) {
        descricao.Clear();
        return;
    }
    const auto layout = RetornaValoresCampos(QStringLiteral("kavro_ven.layout_etiqueta_terceiros"), QStringLiteral("descricao, ativo"),
                                             QStringLiteral("id_layout_etiqueta_terceiros"), QString(), id.Value());
    const QString nome = layout ? layout->ParamByName(QStringLiteral("descricao")).AsString() : QString();
    descricao.SetAsString(nome);
    if (nome.isEmpty()) {
        DBEdit_ModeloEtiqueta->setFocus(Qt::OtherFocusReason);
        Dialogs::MessageDlg(QStringLiteral("Modelo Etiqueta escolhido não existe ou ainda não foi cadastrado no Layout Etiqueta "
                                           "Terceiros!"),
                            MsgDlgType::Error, mbOK);
        id.Clear();
        descricao.Clear();
        throw Abort();
    }
    if (layout->ParamByName(QStringLiteral("ativo")).AsInteger() != 0)
        return;
    DBEdit_ModeloEtiqueta->setFocus(Qt::OtherFocusReason);
    Dialogs::MessageDlg(QStringLiteral("Modelo Etiqueta escolhido não está Ativo!  Por favor, verifique o Cadastro de Layout "
                                       "Etiqueta Terceiros!"),
                        MsgDlgType::Error, mbOK);
    id.Clear();
    descricao.Clear();
    throw Abort();
}
