#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "banking/U_Banco.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/types/Exception.h"

#include <QLineEdit>

TF_Titulo_Pagar_Detalhe_Modalidade *F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

using namespace Construtores;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// The payee's bank the bank exit proposes: the row's stored one, else the
// supplier's, else that of the first active account of the supplier's entity.
const char *const BancoFornecedorProposto = R"(SELECT COALESCE(
         (SELECT M.CODIGO_BANCO_FORNECEDOR
            FROM KAVRO_FIN.TITULO_PAGAR_MODALIDADE M
           WHERE M.ID_TITULO_PAGAR_MODALIDADE = CAST(:titulo_modalidade AS numeric)
           LIMIT 1),
         (SELECT F.CODIGO_BANCO
            FROM KAVRO_FIN.TITULO_PAGAR T
            JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR
           WHERE T.SEQUENCIAL_TITULO_PAGAR = CAST(:titulo AS numeric)),
         (SELECT C.CODIGO_BANCO
            FROM KAVRO_FIN.TITULO_PAGAR T
            JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR
            JOIN KAVRO_FIN.CONTA_CORRENTE_ENTIDADE C ON C.ID_ENTIDADE = F.ID_ENTIDADE
           WHERE T.SEQUENCIAL_TITULO_PAGAR = CAST(:titulo AS numeric)
             AND C.ATIVA = 1
           ORDER BY C.ID_CONTA_CORRENTE_ENTIDADE
           LIMIT 1)) CODIGO_BANCO)";

// The paying bank's name and layout, for banks with electronic payment.
const char *const BancoModalidade = R"(SELECT NOME, LEIAUTE_PAGFOR
  FROM KAVRO_FIN.BANCO
 WHERE CODIGO_BANCO = :banco
   AND REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL)";

const char *const PesquisaBancoModalidade = R"(SELECT Nome AS "Nome",
       Codigo_Banco AS "Código"
  FROM Kavro_Fin.Banco
 WHERE REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL
   AND UPPER(Nome) LIKE UPPER(:wordsearch))";

const char *const PesquisaBancoFornecedor_ = R"(SELECT Nome AS "Nome",
       Codigo_Banco AS "Código"
  FROM Kavro_Fin.Banco
 WHERE UPPER(Nome) LIKE UPPER(:wordsearch))";

const char *const AtualizaPixFornecedor = R"(UPDATE KAVRO_MAT.FORNECEDOR
   SET TIPO_CHAVE = :tipo_chave,
       CHAVE_PIX = :chave_pix
 WHERE CODIGO_FORNECEDOR = :fornecedor)";

// The supplier's account columns are text: agency and account keep their
// leading zeros.
const char *const AtualizaContaFornecedor = R"(UPDATE KAVRO_MAT.FORNECEDOR
   SET CODIGO_BANCO = :codigo_banco,
       CODIGO_AGENCIA = :codigo_agencia,
       DIGITO_AGENCIA = :digito_agencia,
       CONTA_CORRENTE = :conta_corrente,
       DIGITO_CONTA_CORRENTE = :digito_conta_corrente
 WHERE CODIGO_FORNECEDOR = :fornecedor)";

const QString MsgBancoNaoLocalizado = S("Banco não Localizado! Por favor, verifique!");
const QString TituloPix = S(".:: Opção Não Disponível ::.");

bool podeFocar(QWidget *w) { return w && w->isEnabled() && w->isVisible(); }

QString bancoDoTexto(const QString &t) { return t.trimmed(); }

// The list query of one of the views, filtered by the paying bank.
Query *lista(QObject *dono, const char *nome, const char *sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->SQL.SetText(S(sql));
    return q;
}

} // namespace

TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Titulo_Pagar_Detalhe_Modalidade"));
    SetCaption(S("Modalidade de Pagamento"));
    B_AtualizaCadForn = AddButton(QStringLiteral("B_AtualizaCadForn"), S("&Atualizar Fornecedor"),
                                  S("Atualizar dados de conta corrente no cadastro do fornecedor"));
    B_AtualizaCadForn->resize(130, B_AtualizaCadForn->height());
    B_Leitor = AddButton(QStringLiteral("B_Leitor"), S("&Leitor"),
                         S("Possibilita configurar o Dispositivo Óptico (Leitor CodBar)"));
    // The serial bar-code reader comes with the bar-code pages.
    B_Leitor->setVisible(false);

    Q_ModalidadePagFor = lista(this, "Q_ModalidadePagFor", R"(SELECT MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, TIPO,
       EVIAR_OBSERVACAO
  FROM KAVRO_FIN.V_DESCRICAO_MODALIDADE_PAGTO
 WHERE CODIGO_BANCO = :codigo_banco
 ORDER BY DESCRICAO_MODALIDADE)");
    Q_FinalidadeDocPagto = lista(this, "Q_FinalidadeDocPagto", R"(SELECT FINALIDADE_DOC, DESCRICAO
  FROM KAVRO_FIN.V_FINALIDADE_DOC_PAGTO
 WHERE CODIGO_BANCO = :codigo_banco)");
    Q_CompTipoServicoPagto = lista(this, "Q_CompTipoServicoPagto", R"(SELECT COMP_TIPO_SERVICO, DESCRICAO
  FROM KAVRO_FIN.V_COMP_TIPO_SERVICO_PAGTO
 WHERE CODIGO_BANCO = :codigo_banco)");
    Q_FinalidadeTedPagto = lista(this, "Q_FinalidadeTedPagto", R"(SELECT FINALIDADE_TED, DESCRICAO
  FROM KAVRO_FIN.V_FINALIDADE_TED_PAGTO
 WHERE CODIGO_BANCO = :codigo_banco)");

    Q_EmpresaLocal = lista(this, "Q_EmpresaLocal", R"(SELECT E.CGC, E.RAZAO_SOCIAL, E.TIPO_PESSOA
  FROM KAVRO_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :codigo_empresa)");

    // --- The paying bank ---
    PanelBanco = new Panel(Client(), QStringLiteral("PanelBanco"));
    Client()->AddRow(PanelBanco);
    DBEdit2 = Codigo(PanelBanco, S("DBEdit2"), S("Banco"), S("CODIGO_BANCO_MODALIDADE"), S("BANCO_MODALIDADE"));
    DBText1 = PanelBanco->findChild<DBEdit *>(QStringLiteral("DBEdit2_Descricao"));
    DBText1->setObjectName(QStringLiteral("DBText1"));
    SpeedButton6 = BotaoDePesquisa(DBEdit2);
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    SpeedButton6->SetHint(S("Pesquisa Banco"));
    SpeedButton7 = new SpeedButton(PanelBanco, QStringLiteral("SpeedButton7"), S("+"), S("Cadastrar Bancos"));
    PanelBanco->AddRow(SpeedButton7);

    // --- One page per paying bank and layout ---
    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    for (const PaginaBanco &p : PaginasBanco())
        montaPagina(p);

    DBEdit2->OnExit = [this](QObject *s) { DBEdit2Exit(s); };
    SpeedButton6->OnClick = [this](QObject *s) { SpeedButton6Click(s); };
    SpeedButton7->OnClick = [this](QObject *s) { CadastraBancos(s); };
    B_AtualizaCadForn->OnClick = [this](QObject *s) { B_AtualizaCadFornClick(s); };
}

void TF_Titulo_Pagar_Detalhe_Modalidade::montaPagina(const PaginaBanco &P)
{
    TabSheet *t = PageControl1->AddSheet(QString::fromLatin1(P.Pagina), S(P.Rotulo));
    paginas_[QString::fromLatin1(P.Pagina)] = t;
    const QString suf = QString::fromLatin1(P.Sufixo);
    const auto nome = [&](const char *prefixo) { return QString::fromLatin1(prefixo) + suf; };

    // The form of posting: a fixed list bound to the caption, whose change
    // stores the code; or the bank's rows of the view bound to the code,
    // whose change stores the caption.
    QWidget *lancamento;
    if (!P.Formas.empty()) {
        QStringList itens;
        for (const FormaLancamento &f : P.Formas)
            itens << S(f.Descricao);
        auto *c = new DBComboBox(t, QString::fromLatin1(P.Lancamento), itens, nullptr, QStringLiteral("DESCRICAO_MODALIDADE"));
        c->OnChange = [this, &P, c](QObject *) {
            if (!paginaDaLinha(P))
                return;
            const QString codigo = CodigoDaForma(P, c->Text());
            Field &f = linha().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO"));
            if (!codigo.isEmpty() && f.AsString() != codigo)
                f.SetAsString(codigo);
        };
        // The lists with layout rules answer the user's choice only.
        const auto escolha = [this, c](void (TF_Titulo_Pagar_Detalhe_Modalidade::*h)(QObject *)) {
            connect(c, &QComboBox::activated, this, [this, c, h](int) { Application::RunHandler(c, [&] { (this->*h)(c); }); });
        };
        if (P.Banco == 1)
            escolha(&TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoChange);
        else if (P.Banco == 33)
            escolha(&TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoSantanderChange);
        lancamento = c;
    } else {
        auto *c = new DBLookupComboBox(t, QString::fromLatin1(P.Lancamento), nullptr, QStringLiteral("MODALIDADE_PAGAMENTO"),
                                       Q_ModalidadePagFor, QStringLiteral("MODALIDADE_PAGAMENTO"),
                                       QStringLiteral("DESCRICAO_MODALIDADE"));
        c->OnChange = [this, &P, c](QObject *) {
            if (!paginaDaLinha(P))
                return;
            Field &f = linha().FieldByName(QStringLiteral("DESCRICAO_MODALIDADE"));
            if (!c->Text().isEmpty() && f.AsString() != c->Text())
                f.SetAsString(c->Text());
        };
        lancamento = c;
    }
    t->AddRow(S("Forma de Lançamento"), lancamento);
    Campo<DBCurrencyEdit>(t, nome("dbValor"), S("Valor"), S("VALOR"));

    // The payee.
    auto *favorecido = new Panel(t, nome("pnlFavorecido"));
    t->AddRow(favorecido);
    DBEdit *razao = Campo(favorecido, nome("dbRazaoFavorecido"), S("Favorecido"), S("RAZAO_SOCIAL_FAVORECIDO"));
    auto *dados = new Panel(favorecido, nome("pnlDadosFavorecido"));
    favorecido->AddRow(dados);
    auto *tipo = new DBRadioGroup(dados, nome("rgTipoPessoa"), S("Tipo Pessoa"), {S("Física"), S("Jurídica")}, nullptr,
                                  QStringLiteral("TIPO_PESSOA_FAVORECIDO"), {S("F"), S("J")});
    dados->AddRow(tipo);
    DBEdit *documento = Campo(dados, nome("dbCnpjFavorecido"), S("CPF/CNPJ"), S("CNPJ_CPF_FAVORECIDO"));
    // Where the product names the payee by hand, a name makes it a person.
    const bool nomeDefinePessoa = P.Banco == 41 || P.Banco == 422 || P.Banco == 637 || P.Banco == 399 ||
                                  (P.Banco == 237 && P.Exige == PaginaBanco::Leiaute::OutroLeiaute);
    if (nomeDefinePessoa)
        razao->OnExit = [this](QObject *s) { NomeFavorecidoExit(s); };

    // The payee's account: on the credit page where the bank has inner pages.
    Panel *destino = t;
    if (const LeiauteBanco *l = LeiauteDoBanco(P.Banco))
        destino = montaLeiaute(t, P, *l);
    auto *conta = new Panel(destino, nome("pnlContaFavorecido"));
    destino->AddRow(conta);
    DBEdit *banco = Codigo(conta, QString::fromLatin1(P.EditorBanco), S("Banco"), S("CODIGO_BANCO_FORNECEDOR"), S("BANCO_CREDITO"));
    SpeedButton *pesquisa = BotaoDePesquisa(banco);
    pesquisa->setObjectName(QString::fromLatin1(P.PesquisaBanco));
    pesquisa->OnClick = [this, banco](QObject *) { PesquisaBancoFornecedor(banco); };
    banco->OnExit = [this](QObject *s) { BancoFornecedorExit(s); };
    auto *agencia = new DBEdit(conta, nome("dbAgForn"), nullptr, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"));
    auto *digitoAgencia = new DBEdit(conta, nome("dbDigAgForn"), nullptr, QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"));
    auto *numero = new DBEdit(conta, nome("dbCcForn"), nullptr, QStringLiteral("CONTA_CORRENTE_FORNECEDOR"));
    auto *digitoConta = new DBEdit(conta, nome("dbDigCcForn"), nullptr, QStringLiteral("DIGITO_CONTA_FORNECEDOR"));
    conta->AddRow(S("Agência"), Linha(conta, {agencia, digitoAgencia}));
    conta->AddRow(S("Conta Corrente"), Linha(conta, {numero, digitoConta}));
    camposFavorecido_ << razao << documento << banco << agencia << digitoAgencia << numero << digitoConta;
    pesquisasBancoFornecedor_ << pesquisa;
    tiposPessoa_ << tipo;

    if (P.Banco == 41) {
        rgpBanrisulCamaraCompensacao =
            new DBRadioGroup(t, QStringLiteral("rgpBanrisulCamaraCompensacao"), S("Câmara de Compensação"),
                             {S("DOC"), S("TED"), S("PIX")}, nullptr, QStringLiteral("CODIGO_COMPENSACAO"),
                             {S("700"), S("018"), S("009")});
        t->AddRow(rgpBanrisulCamaraCompensacao);
        pnlBanrisulPix = new Panel(t, QStringLiteral("pnlBanrisulPix"));
        t->AddRow(pnlBanrisulPix);
        ckb_Banrisul_tipo_chave_pix =
            new DBRadioGroup(pnlBanrisulPix, QStringLiteral("ckb_Banrisul_tipo_chave_pix"), S("Tipo PIX"),
                             {S("Telefone"), S("E-mail"), S("CPF/CNPJ"), S("Chave Aleatória"), S("Dados Bancários")},
                             nullptr, QStringLiteral("TIPO_CHAVE"), {S("01"), S("02"), S("03"), S("04"), S("05")});
        pnlBanrisulPix->AddRow(ckb_Banrisul_tipo_chave_pix);
        edt_Banrisul_chave_pix = Campo(pnlBanrisulPix, S("edt_Banrisul_chave_pix"), S("Chave PIX"), S("CHAVE_PIX"));
    }
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::paginaDaLinha(const PaginaBanco &P) const
{
    if (!editando())
        return false;
    bool ok = false;
    const int banco = MainTable->FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).AsString().toInt(&ok);
    return ok && PaginaDoBanco(banco, leiaute_pagfor) == &P;
}

TabSheet *TF_Titulo_Pagar_Detalhe_Modalidade::Pagina(const QString &Nome) const
{
    const auto it = paginas_.find(Nome);
    return it == paginas_.end() ? nullptr : it->second;
}

DataSet &TF_Titulo_Pagar_Detalhe_Modalidade::linha() const
{
    if (!MainTable)
        throw Exception(S("Modalidade de pagamento não informada"));
    return *MainTable;
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::editando() const
{
    return MainTable && (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert);
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::devolucao() const
{
    return Detalhe && Detalhe->Lista && Detalhe->Lista->utiliza_devolucao == 1;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::escreve(const char *Coluna, const Variant &Valor)
{
    linha().FieldByName(QString::fromLatin1(Coluna)).SetValue(Valor);
}

// --- Showing ------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow(QObject *Sender)
{
    // The returns mode shows the window on the row without the framework's
    // openings: its controls are bound here.
    if (MainTable)
        VinculaControles(nullptr);
    FirstTabField = DBEdit2;
    B_Novo->SetEnabled(!devolucao());
    Novo1->SetEnabled(!devolucao());
    if (MainTable && MainTable->State() == DataSetState::Edit)
        leiaute_pagfor = MainTable->FieldByName(QStringLiteral("LEIAUTE_PAGFOR")).AsString();
    MostraTabBanco();
    try {
        TF_DetailGrid2::FormShow(Sender);
    } catch (...) {
        // A first field that cannot take the focus is no reason not to show.
    }
    if (!MainTable)
        return;
    contaDoFornecedor();
    limpaContaPix();
    if (auto *obs = PageControl1->findChild<QLineEdit *>(QStringLiteral("edtObservacaoPagFor"))) {
        const Field *f = Detalhe && Detalhe->MainTable ? Detalhe->MainTable->FindField(QStringLiteral("OBSERVACAO_PAGFOR")) : nullptr;
        obs->setText(f ? f->AsString() : QString());
    }
    DefineModalidadeBancoBrasil();
    AjustaLeiauteModalidade();
    DataSet *titulo = Detalhe ? Detalhe->MainTable : nullptr;
    const double favorecido = titulo ? titulo->FieldByName(QStringLiteral("CODIGO_FAVORECIDO")).AsFloat() : 0;
    B_AtualizaCadForn->SetEnabled(favorecido == 0);
    aplicaTravas();
    NovoCodBanco = MainTable->FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).Value();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco()
{
    const bool aberta = MainTable && MainTable->Active();
    const PaginaBanco *escolhida = nullptr;
    if (aberta) {
        bool ok = false;
        const int banco = MainTable->FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).AsString().toInt(&ok);
        if (ok)
            escolhida = PaginaDoBanco(banco, leiaute_pagfor);
    }
    for (const PaginaBanco &p : PaginasBanco()) {
        TabSheet *t = Pagina(QString::fromLatin1(p.Pagina));
        PageControl1->setTabVisible(PageControl1->indexOf(t), &p == escolhida);
    }
    if (escolhida)
        PageControl1->SetActivePage(Pagina(QString::fromLatin1(escolhida->Pagina)));
    V_ModalidadePagamento.clear();
    if (escolhida && escolhida->Formas.empty())
        AbreListasModalidadeBanco();
    AjustaLeiauteModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AbreListasModalidadeBanco()
{
    const Variant banco = linha().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).Value();
    for (Query *q : {Q_ModalidadePagFor, Q_FinalidadeDocPagto, Q_CompTipoServicoPagto, Q_FinalidadeTedPagto}) {
        q->Close();
        q->ParamByName(QStringLiteral("codigo_banco")).SetValue(banco);
        q->Open();
    }
    for (DBLookupComboBox *c : PageControl1->findChildren<DBLookupComboBox *>())
        c->Reload();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::contaDoFornecedor()
{
    if (MainTable->State() != DataSetState::Insert || !Detalhe || !Detalhe->MainTable)
        return;
    const Variant fornecedor = Detalhe->MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value();
    const struct {
        const char *linha, *fornecedor;
    } colunas[] = {{"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO"},
                   {"CONTA_CORRENTE_FORNECEDOR", "CONTA_CORRENTE"},
                   {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_CORRENTE"},
                   {"CODIGO_AGENCIA_FORNECEDOR", "CODIGO_AGENCIA"},
                   {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA"}};
    for (const auto &c : colunas) {
        Field &f = MainTable->FieldByName(QString::fromLatin1(c.linha));
        if (!f.IsNull() && !f.AsString().isEmpty())
            continue;
        try {
            f.SetValue(RetornaValorCampo(QStringLiteral("KAVRO_MAT.FORNECEDOR"), QString::fromLatin1(c.fornecedor),
                                         QStringLiteral("CODIGO_FORNECEDOR"), QString(), fornecedor));
        } catch (const Exception &) {
            // One column the supplier cannot give leaves the others to try.
        }
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::limpaContaPix()
{
    const QString forma = MainTable->FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString();
    const bool chave = forma == QLatin1String("45");
    const bool qrcode = forma == QLatin1String("47") && MainTable->State() == DataSetState::Edit;
    if ((!chave && !qrcode) || !editando())
        return;
    for (const char *c : {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                          "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
        MainTable->FieldByName(QString::fromLatin1(c)).Clear();
    if (chave)
        MainTable->FieldByName(QStringLiteral("PIX_QRCODE")).Clear();
    else
        for (const char *c : {"TIPO_CHAVE", "CHAVE_PIX"})
            MainTable->FieldByName(QString::fromLatin1(c)).Clear();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::aplicaTravas()
{
    // What a former showing locked is given back first.
    HabilitaEdicaoControles(PageControl1, true);
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit2, SpeedButton6, SpeedButton7, B_Grava, B_Leitor})
        w->setEnabled(true);
    Grava1->SetEnabled(true);
    for (QWidget *w : camposFavorecido_)
        HabilitaEdicaoCampo(w, true);
    for (QWidget *w : pesquisasBancoFornecedor_)
        w->setEnabled(true);
    for (DBRadioGroup *r : tiposPessoa_)
        r->ReadOnly = false;
    for (QLineEdit *e : PageControl1->findChildren<QLineEdit *>())
        if (e->objectName().endsWith(QLatin1String("_Descricao")))
            HabilitaEdicaoCampo(e, false);

    if (Detalhe && Detalhe->v_nota_entrada_fechado) {
        HabilitaControles(PageControl1, false);
        for (QWidget *w : std::initializer_list<QWidget *>{DBEdit2, SpeedButton6, SpeedButton7, B_Novo, B_Grava,
                                                            B_AtualizaCadForn, B_Leitor})
            w->setEnabled(false);
        Novo1->SetEnabled(false);
        Grava1->SetEnabled(false);
    }
    DataSet *titulo = Detalhe ? Detalhe->MainTable : nullptr;
    favorecidoTravado_ = titulo && titulo->FieldByName(QStringLiteral("CODIGO_FAVORECIDO")).AsFloat() > 0;
    if (favorecidoTravado_) {
        for (QWidget *w : pesquisasBancoFornecedor_)
            w->setEnabled(false);
        for (QWidget *w : camposFavorecido_)
            HabilitaEdicaoCampo(w, false);
        for (DBRadioGroup *r : tiposPessoa_)
            r->ReadOnly = true;
    }
}

// --- The paying bank ------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit(QObject *)
{
    if (!MainTable)
        return;
    const Field &codigo = linha().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE"));
    if (codigo.IsNull() || codigo.AsFloat() == 0) {
        MostraTabBanco();
        return;
    }
    if (editando()) {
        const Variant proposto = bancoFornecedorProposto();
        if (!proposto.isNull()) {
            Field &banco = linha().FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
            const bool vazio = banco.IsNull() || banco.AsString().isEmpty();
            if (!favorecidoTravado_ && (linha().State() == DataSetState::Edit || vazio))
                banco.SetValue(proposto);
            BancoFornecedorExit(nullptr);
        }
    }
    Query b(QStringLiteral("Data_Base"));
    b.SQL.SetText(S(BancoModalidade));
    b.ParamByName(QStringLiteral("banco")).SetValue(codigo.Value());
    b.Open();
    if (editando())
        escreve("BANCO_MODALIDADE", b.IsEmpty() ? Variant() : b.Fields(0).Value());
    leiaute_pagfor = b.IsEmpty() ? QString() : b.Fields(1).AsString();
    if (leiaute_pagfor.trimmed().isEmpty()) {
        Dialogs::MessageDlg(MsgBancoNaoLocalizado, MsgDlgType::Error, mbOK);
        for (int i = 0; i < PageControl1->count(); ++i)
            PageControl1->setTabVisible(i, false);
        if (podeFocar(DBEdit2))
            DBEdit2->setFocus();
        throw Abort();
    }
    MostraTabBanco();
}

Variant TF_Titulo_Pagar_Detalhe_Modalidade::bancoFornecedorProposto()
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(BancoFornecedorProposto));
    q.ParamByName(QStringLiteral("titulo")).SetAsString(linha().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsString());
    q.ParamByName(QStringLiteral("titulo_modalidade"))
        .SetAsString(linha().FieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")).AsString());
    q.Open();
    return q.Fields(0).Value();
}

Variant TF_Titulo_Pagar_Detalhe_Modalidade::pesquisaBanco(QWidget *Campo)
{
    if (podeFocar(Campo))
        Campo->setFocus();
    if (!TF_PesquisaGlobal)
        return Variant();
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(S(Campo == DBEdit2 ? PesquisaBancoModalidade : PesquisaBancoFornecedor_));
    TF_PesquisaGlobal->ResultField = 2;
    TF_PesquisaGlobal->WordSearch = true;
    return TF_PesquisaGlobal->Open();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click(QObject *)
{
    const Variant banco = pesquisaBanco(DBEdit2);
    if (banco.isNull() || !MainTable)
        return;
    if (!editando())
        MainTable->Edit();
    escreve("CODIGO_BANCO_MODALIDADE", banco);
    DBEdit2Exit(DBEdit2);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CadastraBancos(QObject *)
{
    F_Banco = Form::CreateForm<TF_Banco>(nullptr);
    try {
        F_Banco->ShowModal();
    } catch (...) {
        std::exchange(F_Banco, nullptr)->Free();
        throw;
    }
    std::exchange(F_Banco, nullptr)->Free();
}

// --- The payee ----------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::NomeFavorecidoExit(QObject *)
{
    if (!editando() || linha().FieldByName(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")).AsString().isEmpty())
        return;
    escreve("TIPO_PESSOA_FAVORECIDO", Variant(QStringLiteral("F")));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaBancoFornecedor(QObject *Sender)
{
    const Variant banco = pesquisaBanco(qobject_cast<QWidget *>(Sender));
    if (banco.isNull() || !MainTable)
        return;
    if (!editando())
        MainTable->Edit();
    escreve("CODIGO_BANCO_FORNECEDOR", Variant(banco.toString()));
    BancoFornecedorExit(Sender);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BancoFornecedorExit(QObject *)
{
    if (!editando())
        return;
    const QString banco = bancoDoTexto(linha().FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).AsString());
    bool ok = false;
    const int codigo = banco.toInt(&ok);
    escreve("BANCO_CREDITO", ok ? RetornaValorCampo(QStringLiteral("KAVRO_FIN.BANCO"), QStringLiteral("NOME"),
                                                    QStringLiteral("CODIGO_BANCO"), QString(), Variant(codigo))
                                : Variant());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FocaColuna(const QString &Coluna)
{
    TabSheet *pagina = PageControl1->ActivePage();
    const auto foca = [&](QWidget *raiz) {
        for (QWidget *w : raiz->findChildren<QWidget *>()) {
            auto *c = dynamic_cast<DataControl *>(w);
            if (c && c->DataField().compare(Coluna, Qt::CaseInsensitive) == 0 && podeFocar(w)) {
                w->setFocus();
                return true;
            }
        }
        return false;
    };
    if (!(pagina && foca(pagina)))
        foca(PanelBanco);
}

// --- Saving -------------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::Grava()
{
    if (MainTable && linha().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).AsString().trimmed() == QLatin1String("41")) {
        const QString forma = linha().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString();
        // Of the two-digit codes only "45" lies within "45"; an empty code does not.
        const bool pix = !forma.isEmpty() && QStringLiteral("45").contains(forma);
        const QString prefixo = S("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo ");
        if (rgpBanrisulCamaraCompensacao->ItemIndex() == 2 && !pix) {
            Dialogs::MessageBox(S("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\""),
                                TituloPix, MsgDlgType::Information, mbOK);
            throw Abort();
        }
        if (pix) {
            const int tipo = ckb_Banrisul_tipo_chave_pix->ItemIndex();
            if (tipo < 0) {
                Dialogs::MessageBox(prefixo + S("\"Tipo PIX\" prenchido! Por favor verifique"), TituloPix,
                                    MsgDlgType::Information, mbOK);
                throw Abort();
            }
            if (tipo < 4 && linha().FieldByName(QStringLiteral("CHAVE_PIX")).AsString().trimmed().isEmpty()) {
                Dialogs::MessageBox(prefixo + S("\"CHAVE PIX\" prenchido! Por favor verifique"), TituloPix,
                                    MsgDlgType::Information, mbOK);
                throw Abort();
            }
        }
    }
    TF_DetailGrid2::Grava();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick(QObject *Sender)
{
    if (!devolucao()) {
        TF_DetailGrid2::B_GravaClick(Sender);
        return;
    }
    // Returns mode: the row is posted and applied with the title's own save,
    // without a transaction of its own.
    ExecutaOnExit();
    try {
        MainTable->Post();
        MainTable->ApplyUpdates();
    } catch (...) {
        if (MainTable->State() == DataSetState::Browse)
            MainTable->Edit();
        throw;
    }
    Close();
}

// --- The supplier's registry ---------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick(QObject *)
{
    if (Dialogs::MessageDlg(S("Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no cadastro "
                              "do fornecedor?"),
                            MsgDlgType::Information, mbYesNo) != ModalResult::Yes)
        return;
    const int banco = linha().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).AsString().toInt();
    const QString forma = linha().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString();
    const bool pix = (banco == 341 || banco == 237 || banco == 41 || banco == 637) &&
                     (forma == QLatin1String("45") || forma == QLatin1String("47"));
    try {
        if (pix) {
            Query q(QStringLiteral("Data_Base"));
            q.SQL.SetText(S(AtualizaPixFornecedor));
            q.ParamByName(QStringLiteral("tipo_chave")).SetAsString(linha().FieldByName(QStringLiteral("TIPO_CHAVE")).AsString());
            q.ParamByName(QStringLiteral("chave_pix")).SetAsString(linha().FieldByName(QStringLiteral("CHAVE_PIX")).AsString());
            q.ParamByName(QStringLiteral("fornecedor"))
                .SetValue(Detalhe->MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
            q.ExecSQL();
            return;
        }
        AtualizaBancoFornecedor();
    } catch (const Abort &) {
        throw;
    } catch (const Exception &) {
        Dialogs::MessageDlg(S("Não foi possível atualizar os dados no cad. do forncedor!"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaBancoFornecedor()
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(AtualizaContaFornecedor));
    const struct {
        const char *parametro, *coluna;
    } valores[] = {{"codigo_banco", "CODIGO_BANCO_FORNECEDOR"},
                   {"codigo_agencia", "CODIGO_AGENCIA_FORNECEDOR"},
                   {"digito_agencia", "DIGITO_AGENCIA_FORNECEDOR"},
                   {"conta_corrente", "CONTA_CORRENTE_FORNECEDOR"},
                   {"digito_conta_corrente", "DIGITO_CONTA_FORNECEDOR"}};
    for (const auto &v : valores)
        q.ParamByName(QString::fromLatin1(v.parametro)).SetValue(linha().FieldByName(QString::fromLatin1(v.coluna)).Value());
    q.ParamByName(QStringLiteral("fornecedor")).SetValue(Detalhe->MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    q.ExecSQL();
    Dialogs::MessageDlg(S("Dados atualizados!"), MsgDlgType::Warning, mbOK);
}

// --- Layouts with inner pages ---------------------------------------------------------------------

namespace {

// The tax panels by prefix: their fields and captions.
struct CampoTributo {
    const char *Coluna, *Rotulo;
};
const std::map<QString, std::vector<CampoTributo>> &CamposTributo()
{
    static const std::map<QString, std::vector<CampoTributo>> c{
        {QStringLiteral("pnlDataExercicio"), {{"EXERCICIO", "Exercício"}}},
        {QStringLiteral("pnlParcelaTributo"), {{"NUMERO_PARCELA_NOTIFICACAO", "Número da Parcela / Notificação"}}},
        {QStringLiteral("pnlReceitaTributo"), {{"VALOR_RECEITA_BRUTA_ACUMULADA", "Valor Receita Bruta Acumulada"}}},
        {QStringLiteral("pnlValorOutrasEntidades"), {{"VALOR_OUTRAS_ENTIDADES", "Valor Outras Entidades"}}},
        {QStringLiteral("pnlIeTributo"), {{"INSCRICAO_ESTADUAL", "Inscrição Estadual / Cód. Município / N° Declaração"}}},
        {QStringLiteral("pnlDividaAtivaTributo"), {{"CODIGO_DIVIDA_ATIVA", "Código Dívida Ativa / N° Etiqueta"}}},
        {QStringLiteral("pnlTipoServicoTributo"), {{"FINALIDADE_DOC", "Tipo do Serviço / Tipo do Pagamento"}}},
        {QStringLiteral("pnlFGTS"),
         {{"ID_FGTS", "Identificação do FGTS"},
          {"NUMERO_LACRE_CONECT_SOCIAL", "Lacre Conectividade Social"},
          {"DIGITO_LACRE_CONECT_SOCIAL", "Dígito"}}},
    };
    return c;
}

// Banco do Brasil's service types (FINALIDADE_DOC).
const QStringList TiposServicoBB{QStringLiteral("Pagamento Fornecedor"), QStringLiteral("Pagamento Salários"),
                                 QStringLiteral("Pagamentos Diversos")};
const QStringList CodigosServicoBB{QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("98")};

// The page of a page control the widget sits on, and that control.
PageControl *controleDaPagina(const QWidget *w)
{
    return w && w->parentWidget() ? qobject_cast<PageControl *>(w->parentWidget()->parentWidget()) : nullptr;
}

// The window as the layout rules see it.
class AlvoJanela : public AlvoLeiaute
{
public:
    explicit AlvoJanela(TF_Titulo_Pagar_Detalhe_Modalidade &J) : j_(J) {}

    QString Valor(const QString &Coluna) const override
    {
        const Field *f = j_.MainTable->FindField(Coluna);
        return f && !f->IsNull() ? f->AsString() : QString();
    }
    void Escreve(const QString &Coluna, const QString &Valor) override
    {
        Field &f = j_.MainTable->FieldByName(Coluna);
        if (Valor.isEmpty())
            f.Clear();
        else
            f.SetAsString(Valor);
    }
    bool Editando() const override
    {
        const DataSetState e = j_.MainTable->State();
        return e == DataSetState::Edit || e == DataSetState::Insert;
    }
    bool Inserindo() const override { return j_.MainTable->State() == DataSetState::Insert; }
    bool Cnab240() const override { return j_.leiaute_pagfor.trimmed() == QLatin1String("CNAB 240"); }
    QString DoTitulo(const QString &Coluna) const override
    {
        DataSet *t = j_.Detalhe ? j_.Detalhe->MainTable : nullptr;
        const Field *f = t && t->Active() ? t->FindField(Coluna) : nullptr;
        return f && !f->IsNull() ? f->AsString() : QString();
    }
    bool Visivel(const QString &Controle) const override
    {
        // Shown on the page of the row's bank: the control and every
        // container up to that page, pages counting by their tabs.
        for (const QWidget *w = controle(Controle); w; w = w->parentWidget()) {
            if (PageControl *pc = controleDaPagina(w)) {
                if (!pc->isTabVisible(pc->indexOf(const_cast<QWidget *>(w))))
                    return false;
                if (pc == j_.PageControl1)
                    return true;
                w = pc;
            }
            if (w->isHidden())
                return false;
        }
        return false;
    }
    void Mostra(const QString &Controle, bool Visivel) override
    {
        QWidget *w = controle(Controle);
        if (!w)
            return;
        if (PageControl *pc = controleDaPagina(w))
            pc->setTabVisible(pc->indexOf(w), Visivel);
        else
            w->setVisible(Visivel);
    }
    void Habilita(const QString &Controle, bool Habilitado) override
    {
        // "group/i": option i of a radio group.
        const qsizetype barra = Controle.indexOf(u'/');
        if (barra > 0) {
            if (auto *r = qobject_cast<RadioGroup *>(controle(Controle.left(barra))))
                r->SetItemEnabled(Controle.mid(barra + 1).toInt(), Habilitado);
            return;
        }
        if (QWidget *w = controle(Controle))
            w->setEnabled(Habilitado);
    }
    void Legenda(const QString &Controle, const QString &Texto) override
    {
        QWidget *w = controle(Controle);
        if (PageControl *pc = controleDaPagina(w))
            pc->setTabText(pc->indexOf(w), Texto);
        else if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(Texto);
    }
    void Ativa(const QString &Pagina) override
    {
        auto *t = qobject_cast<TabSheet *>(controle(Pagina));
        if (PageControl *pc = controleDaPagina(t))
            if (pc->isTabVisible(pc->indexOf(t)))
                pc->SetActivePage(t);
    }
    QString TextoExibido(const QString &Controle) const override
    {
        const auto *c = qobject_cast<QComboBox *>(controle(Controle));
        return c ? c->currentText() : QString();
    }
    void Executa(AcaoLeiaute) override
    {
        // The bar-code grid and the bar-code bills layout have no controls in
        // this window yet: nothing to rebuild.
    }
    std::optional<EmpresaPagadora> EmpresaDoTitulo() override
    {
        Query &q = *j_.Q_EmpresaLocal;
        q.Close();
        q.ParamByName(QStringLiteral("codigo_empresa")).SetAsString(DoTitulo(QStringLiteral("CODIGO_EMPRESA_LOCAL")));
        q.Open();
        if (q.IsEmpty())
            return std::nullopt;
        return EmpresaPagadora{q.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString(),
                               q.FieldByName(QStringLiteral("TIPO_PESSOA")).AsString(),
                               q.FieldByName(QStringLiteral("CGC")).AsString()};
    }

private:
    TF_Titulo_Pagar_Detalhe_Modalidade &j_;
    QWidget *controle(const QString &Nome) const { return j_.PageControl1->findChild<QWidget *>(Nome); }
};

} // namespace

Panel *TF_Titulo_Pagar_Detalhe_Modalidade::montaLeiaute(TabSheet *Aba, const PaginaBanco &P, const LeiauteBanco &L)
{
    const QString suf = S(L.Sufixo);
    if (L.Banco == 33) {
        // The payable's electronic-payment note, for the forms that send it.
        auto *obs = new Panel(Aba, QStringLiteral("pnlObservacao"));
        Aba->AddRow(obs);
        auto *e = new Edit(obs, QStringLiteral("edtObservacaoPagFor"));
        e->setReadOnly(true);
        obs->AddRow(S("Observação Pagamento Eletrônico"), e);
    }
    auto *pc = new PageControl(Aba, S(L.Paginas));
    Aba->AddRow(pc);
    std::vector<TabSheet *> pg;
    for (const PaginaInterna &p : L.PaginasInternas)
        pg.push_back(pc->AddSheet(S(p.Nome), S(p.Legenda)));
    TabSheet *credito = pg[0], *cobranca = pg[1], *tributo = pg[2];

    for (const char *prefixo : L.PaineisTributo) {
        auto *painel = new Panel(tributo, S(prefixo) + suf);
        tributo->AddRow(painel);
        for (const CampoTributo &c : CamposTributo().at(S(prefixo))) {
            auto *edit = new DBEdit(painel, S(prefixo) + suf + QLatin1Char('_') + S(c.Coluna), nullptr, S(c.Coluna));
            if (qstrcmp(c.Coluna, "EXERCICIO") == 0) {
                painel->AddRow(new Label(painel, QStringLiteral("lblExercicio") + suf, S(c.Rotulo)));
                painel->AddRow(edit);
            } else {
                painel->AddRow(S(c.Rotulo), edit);
            }
        }
    }
    if (L.Banco == 1) {
        auto *servico = new Panel(credito, QStringLiteral("pnlTipoServPagBB"));
        credito->AddRow(servico);
        servico->AddRow(new DBRadioGroup(servico, QStringLiteral("rgTipoServicoBB"), S("Tipo de Serviço"), TiposServicoBB,
                                         nullptr, QStringLiteral("FINALIDADE_DOC"), CodigosServicoBB));
        cobranca->AddRow(new DBRadioGroup(cobranca, QStringLiteral("rgTipoServicoDupBB"), S("Tipo de Serviço"),
                                          TiposServicoBB, nullptr, QStringLiteral("FINALIDADE_DOC"), CodigosServicoBB));
        DBCheckBox *fgts = Caixa(cobranca, QStringLiteral("ckPagFGTSBB"), S("Pagamento de FGTS"),
                                 QStringLiteral("PAGAMENTO_FGTS"), QStringLiteral("1"), QStringLiteral("0"));
        cobranca->AddRow(fgts);
        fgts->OnClick = [this](QObject *s) { ckPagFGTSBBChange(s); };
    } else if (L.Banco == 33) {
        auto *conta = new Panel(credito, QStringLiteral("pnlTipoContaSantander"));
        credito->AddRow(conta);
        conta->AddRow(new DBRadioGroup(conta, QStringLiteral("rgTipoContaSantander"), S("Tipo de Conta"),
                                       {S("1 - Conta Corrente"), S("2 - Poupança")}, nullptr, QStringLiteral("TIPO_CONTA"),
                                       {QStringLiteral("CC"), QStringLiteral("PP")}));
        auto *camara = new Panel(credito, QStringLiteral("pnlCamaraCompensacaoSantander"));
        credito->AddRow(camara);
        camara->AddRow(new DBRadioGroup(camara, QStringLiteral("rgCamaraCompensacaoSantander"), S("Câmara de Compensação"),
                                        {S("TED CIP"), S("TED STR"), S("DOC"), S("TED CIP ou STR")}, nullptr,
                                        QStringLiteral("CODIGO_COMPENSACAO"),
                                        {QStringLiteral("018"), QStringLiteral("810"), QStringLiteral("700"),
                                         QStringLiteral("888")}));
        auto *servico = new Panel(credito, QStringLiteral("pnlTipoServicoSantander"));
        credito->AddRow(servico);
        Campo(servico, S("dbeTipoServicoSantander"), S("Tipo do Serviço / Tipo do Pagamento"), S("FINALIDADE_DOC"));
        tributo->AddRow(new Label(tributo, QStringLiteral("lblReferenciaTributoSantander"), S("Nº Referência (Tributo)")));
        tributo->AddRow(new DBEdit(tributo, QStringLiteral("dbeReferenciaTributoSantander"), nullptr,
                                   QStringLiteral("NUMERO_REFERENCIA_TRIBUTO")));
    }
    Q_UNUSED(P);
    return credito;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaLeiauteModalidade()
{
    if (!MainTable || !MainTable->Active())
        return;
    AlvoJanela a(*this);
    AjustaLeiaute(a);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DefineModalidadeBancoBrasil()
{
    if (!MainTable || !MainTable->Active())
        return;
    const PaginaBanco &bb = *PaginaDoBanco(1, QString());
    auto *lista = PageControl1->findChild<QComboBox *>(QString::fromLatin1(bb.Lancamento));
    AlvoJanela a(*this);
    ::DefineModalidadeBancoBrasil(a, lista->currentIndex() < 0 ? QString() : CodigoDaForma(bb, lista->currentText()));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoChange(QObject *)
{
    DefineModalidadeBancoBrasil();
    AjustaLeiauteModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoSantanderChange(QObject *)
{
    if (!MainTable)
        return;
    const PaginaBanco &santander = *PaginaDoBanco(33, QString());
    auto *lista = PageControl1->findChild<QComboBox *>(QString::fromLatin1(santander.Lancamento));
    AlvoJanela a(*this);
    const auto semInss = [&] {
        if (editando())
            for (const char *c : {"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"})
                linha().FieldByName(QString::fromLatin1(c)).Clear();
    };
    semInss();
    const int posicao = lista->currentIndex();
    const bool santanderNaLinha = a.Valor(QStringLiteral("CODIGO_BANCO_MODALIDADE")).trimmed().toInt() == 33;
    if (editando() && santanderNaLinha && posicao != 0) {
        const Variant proposto = bancoFornecedorProposto();
        if (!proposto.isNull()) {
            escreve("CODIGO_BANCO_FORNECEDOR", proposto);
            escreve("BANCO_CREDITO", RetornaValorCampo(QStringLiteral("KAVRO_FIN.BANCO"), QStringLiteral("NOME"),
                                                       QStringLiteral("CODIGO_BANCO"), QString(), proposto));
        }
    }
    if (!editando() || posicao < 0)
        return;
    if (MainTable->State() == DataSetState::Insert)
        escreve("FINALIDADE_DOC", Variant(QStringLiteral("20")));
    const QString codigo = CodigoDaForma(santander, lista->currentText());
    escreve("MODALIDADE_PAGAMENTO", Variant(codigo));
    ValoresFormaSantander(a, codigo);
    if (codigo == QLatin1String("01") && a.Valor(QStringLiteral("CODIGO_BANCO_FORNECEDOR")) != QLatin1String("033")) {
        Dialogs::MessageBox(S("Atenção !\n\nÉ necessário que o fornecedor, possua uma conta no Banco Santander para efetuar "
                              "o pagamento!!"),
                            S(".:: Somente Transferência Bancária ::."), MsgDlgType::Information, mbOK);
        escreve("CODIGO_BANCO_FORNECEDOR", Variant(33));
    }
    if (codigo != QLatin1String("16"))
        semInss();
    if (!SantanderEnviaObservacao(codigo) && !a.DoTitulo(QStringLiteral("OBSERVACAO_PAGFOR")).trimmed().isEmpty())
        Dialogs::MessageDlg(S("Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada não "
                              "permite o envio.\nPor Favor verificar."),
                            MsgDlgType::Warning, mbOK);
    AjustaLeiauteModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ckPagFGTSBBChange(QObject *)
{
    if (!editando())
        return;
    if (MainTable->State() == DataSetState::Insert &&
        linha().FieldByName(QStringLiteral("PAGAMENTO_FGTS")).AsString() == QLatin1String("1"))
        escreve("TIPO_CONTRIBUINTE", Variant(2));
    AjustaLeiauteModalidade();
}
