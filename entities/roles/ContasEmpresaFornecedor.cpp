#include "entities/roles/ContasEmpresaFornecedor.h"

#include "entities/roles/JanelasFornecimento.h"
#include "entities/roles/U_Entidade2_Fornecedor.h"

#include "entities/core/ContasPapel.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

using namespace Construtores;
using ContasPapel::Fornecedor;

namespace {

const char *const ParametrosFornecedor = R"(SELECT /*PRG # 4371*/ P.*, E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA, C.CONTA,
       C.DESCRICAO AS DESCRICAO_CONTA
  FROM KAVRO_FIS.PARAMETRO_FORNECEDOR P
  JOIN KAVRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA
  JOIN KAVRO_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = P.CODIGO_CONTA_CONTABIL
 WHERE P.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR
 ORDER BY P.ID_PARAMETRO_FORNECEDOR)";

const TabelaGravada TabelaParametroFornecedor{"KAVRO_FIS.PARAMETRO_FORNECEDOR",
                                              {"ID_PARAMETRO_FORNECEDOR"},
                                              {{"CODIGO_FORNECEDOR", nullptr, nullptr, true}, {"CODIGO_EMPRESA"}, {"CODIGO_CONTA_CONTABIL"}},
                                              "/*PRG # 4371*/"};

bool editando(const Query *q)
{
    return q->State() == DataSetState::Edit || q->State() == DataSetState::Insert;
}

} // namespace

ContasEmpresaFornecedor::ContasEmpresaFornecedor(TF_Entidade2_Fornecedor &Janela, Panel *Pai) : QObject(&Janela), janela_(Janela)
{
    setObjectName(QStringLiteral("ContasEmpresaFornecedor"));
    Q_ParametroConta = Consulta(this, QStringLiteral("Q_ParametroConta"), QString::fromUtf8(ParametrosFornecedor), TabelaParametroFornecedor);
    // Only "Adiciona" adds a row: the grid's own insert is refused silently.
    Q_ParametroConta->BeforeInsert += [this](DataSet &) {
        if (!adicionando_)
            throw Abort();
    };
    Q_ParametroConta->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_PARAMETRO_FORNECEDOR")).SetValue(RetornaProximoSequencial(QStringLiteral("kavro_fis.sq_parametro_fornecedor")));
        q.FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(janela_.qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
        adicionando_ = false;
    };
    Q_ParametroConta->BeforePost += [this](DataSet &) { BeforePost(); };
    for (DataSet::Event *ev : {&Q_ParametroConta->AfterPost, &Q_ParametroConta->AfterDelete})
        ev->Add(this, [this](DataSet &) {
            TransacaoDaEntidade();
            Q_ParametroConta->ApplyUpdates();
            Q_ParametroConta->CommitUpdates();
        });

    Panel *grupo = Grupo(Pai, QStringLiteral("Por Empresa"));
    DBGrid3 = new DBGrid(grupo, QStringLiteral("DBGrid3"), Q_ParametroConta);
    DBGrid3->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 70);
    DBGrid3->AddColumn(QStringLiteral("RAZAO_SOCIAL_EMPRESA"), QStringLiteral("Razão Social"), 240)->ReadOnly = true;
    DBGrid3->AddColumn(QStringLiteral("CONTA"), QStringLiteral("Conta"), 110);
    DBGrid3->AddColumn(QStringLiteral("DESCRICAO_CONTA"), QStringLiteral("Descrição"), 240)->ReadOnly = true;
    DBGrid3->SetReadOnly(false);
    grupo->AddRow(DBGrid3);
    QWidget *barra = Barra(grupo);
    SpeedButton2 = Botao(barra, QStringLiteral("SpeedButton2"), QStringLiteral("Adiciona"));
    SpeedButton3 = Botao(barra, QStringLiteral("SpeedButton3"), QStringLiteral("Exclui"));
    SpeedButton2->OnClick = [this](QObject *) { SpeedButton2Click(); };
    SpeedButton3->OnClick = [this](QObject *) { SpeedButton3Click(); };
    auto *menu = new PopupMenu(&janela_, QStringLiteral("PopupMenu_DBGrid3"));
    menu->Add(QStringLiteral("Adiciona_DBGrid3"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert), [this](QObject *) { SpeedButton2->Click(); });
    menu->Add(QStringLiteral("Exclui_DBGrid3"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
              [this](QObject *) { SpeedButton3->Click(); });
    MenuDaGrade(&janela_, menu, DBGrid3);
    AoMudarColuna(DBGrid3, [this](DBGridColumn *saiu, DBGridColumn *) { DBGrid3ColExit(saiu); });
    TeclaDaGrade(DBGrid3, QKeySequence(Qt::Key_F3), [this] { DBGrid3F3(); });
    AoSair(DBGrid3, [this] {
        if (editando(Q_ParametroConta))
            Q_ParametroConta->Post();
    });
}

void ContasEmpresaFornecedor::Abre()
{
    Q_ParametroConta->Close();
    Q_ParametroConta->ParamByName(QStringLiteral("CODIGO_FORNECEDOR"))
        .SetValue(janela_.qryFornecedor->IsEmpty() ? Variant() : janela_.qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    Q_ParametroConta->Open();
}

void ContasEmpresaFornecedor::Recusa(const QString &Mensagem, int Coluna)
{
    Dialogs::MessageDlg(Mensagem, MsgDlgType::Error, mbOK);
    if (Coluna >= 0)
        DBGrid3->SetSelectedIndex(Coluna);
    throw Abort();
}

void ContasEmpresaFornecedor::SpeedButton2Click()
{
    if (!janela_.qryFornecedor->FieldByName(QStringLiteral("CONTA")).AsString().trimmed().isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Para adicionar as contas por Empresa o campo \"Conta Contábil\" não pode conter informação."),
                            MsgDlgType::Warning, mbOK);
        return;
    }
    if (!SpeedButton2->isEnabled() || !janela_.GravaPrimeiro())
        return;
    if (Q_ParametroConta->ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).IsNull())
        Abre();
    adicionando_ = true;
    Q_ParametroConta->Append();
    adicionando_ = false;
    DBGrid3->SetSelectedIndex(0);
    FocaControle(DBGrid3->View());
}

void ContasEmpresaFornecedor::SpeedButton3Click()
{
    if (!SpeedButton3->isEnabled() || Q_ParametroConta->IsEmpty())
        return;
    if (Dialogs::MessageBox(QStringLiteral("Deseja excluir o registro ?"), QStringLiteral("Mensagem"), MsgDlgType::Confirmation, mbYesNo)
        == ModalResult::Yes)
        Q_ParametroConta->Delete();
}

void ContasEmpresaFornecedor::DBGrid3ColExit(DBGridColumn *Coluna)
{
    Query *q = Q_ParametroConta;
    if (!Coluna || !editando(q))
        return;
    if (Coluna->FieldName == QLatin1String("CODIGO_EMPRESA")) {
        const Field &empresa = q->FieldByName(QStringLiteral("CODIGO_EMPRESA"));
        if (empresa.IsNull()) {
            q->Cancel();
            return;
        }
        if (!ContasPapel::EmpresaComPlano(empresa.Value()))
            Recusa(QStringLiteral("Empresa inexistente ou não possui Plano de Contas cadastrado!"));
        q->FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"))
            .SetValue(RetornaValorCampo(QStringLiteral("kavro_fis.empresa"), QStringLiteral("razao_social"),
                                        QStringLiteral("codigo_empresa"), QString(), empresa.Value()));
    } else if (Coluna->FieldName == QLatin1String("CONTA") || Coluna->FieldName == QLatin1String("DESCRICAO_CONTA")) {
        if (q->FieldByName(QStringLiteral("CONTA")).AsString().trimmed().isEmpty()) {
            q->Cancel();
            return;
        }
        Variant codigo;
        QString descricao;
        const QString recusa =
            ContasPapel::VerificaContaEmpresa(Fornecedor, q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value(),
                                              q->FieldByName(QStringLiteral("CONTA")).AsString().trimmed(), true, codigo, descricao);
        if (!recusa.isEmpty())
            Recusa(recusa);
        q->FieldByName(QStringLiteral("DESCRICAO_CONTA")).SetAsString(descricao);
        q->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).SetValue(codigo);
        q->Post();
    }
}

void ContasEmpresaFornecedor::BeforePost()
{
    Query *q = Q_ParametroConta;
    const QString numero = q->FieldByName(QStringLiteral("CONTA")).AsString().trimmed();
    // A row without company or account is dropped, as when its column is left.
    if (numero.isEmpty() || q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).IsNull()) {
        q->Cancel();
        throw Abort();
    }
    const Variant descricao = ContasPapel::DescricaoConta(Fornecedor, numero);
    if (descricao.isNull()) {
        Dialogs::MessageDlg(QStringLiteral("Conta não parametrizada, ou não existe no Quorvane"), MsgDlgType::Warning, mbOK);
        DBGrid3->SetSelectedIndex(2);
        throw Abort();
    }
    q->FieldByName(QStringLiteral("DESCRICAO_CONTA")).SetValue(descricao);
    // The company's own account of that number: an account of another company only is refused.
    Variant codigo;
    QString descricaoDaEmpresa;
    const QString recusa = ContasPapel::VerificaContaEmpresa(Fornecedor, q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value(),
                                                             numero, true, codigo, descricaoDaEmpresa);
    if (!recusa.isEmpty())
        Recusa(recusa, 2);
    q->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).SetValue(codigo);
}

void ContasEmpresaFornecedor::DBGrid3F3()
{
    Query *q = Q_ParametroConta;
    DBGridColumn *coluna = DBGrid3->FocusedColumn();
    if (!coluna || !editando(q))
        return;
    if (coluna->FieldName == QLatin1String("CODIGO_EMPRESA")) {
        const Variant empresa = TF_PesquisaGlobal2->Open(
            QStringLiteral("SELECT /*PRG # 4371*/ E.Codigo_Empresa \"Código\", E.Razao_Social \"Razão Social\" FROM KAVRO_FIS.EMPRESA E "
                           "WHERE EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL C WHERE C.CODIGO_EMPRESA = E.CODIGO_EMPRESA) "
                           "ORDER BY E.Razao_Social"),
            1, 2, 3, pgWordSearch);
        if (empresa.isNull())
            return;
        q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
        q->FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"))
            .SetValue(RetornaValorCampo(QStringLiteral("kavro_fis.empresa"), QStringLiteral("razao_social"), QStringLiteral("codigo_empresa"),
                                        QString(), empresa));
    } else if (coluna->FieldName == QLatin1String("CONTA")) {
        // The company is a number of the row, never typed text.
        const Variant conta = TF_PesquisaGlobal2->Open(
            QStringLiteral("SELECT /*PRG # 4371*/ C.Conta \"Código\", C.Classificacao \"Classificação\", C.Descricao \"Descrição\" "
                           "FROM KAVRO_FIS.CONTA_CONTABIL C WHERE C.CODIGO_EMPRESA = %1 "
                           "AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0 "
                           "AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL_FORNECEDOR X WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) "
                           "ORDER BY C.Classificacao")
                .arg(qint64(q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat())),
            1, 2, 3, pgWordSearch);
        if (conta.isNull())
            return;
        q->FieldByName(QStringLiteral("CONTA")).SetValue(conta);
        DBGrid3ColExit(coluna);
    }
}

// --- Por Categoria de Entrada ---------------------------------------------------------------------

namespace {

const char *const ContasCategoria = R"(SELECT /*PRG # 4371*/ CG.*, CNE.DESCRICAO AS DESCRICAO_CATEGORIA_ENTRADA,
       C.CONTA AS NUMERO_CONTA, C.DESCRICAO AS DESCRICAO_CONTA, SUBSTR(H.DESCRICAO, 1, 40) AS DESCRICAO_HISTORICO
  FROM KAVRO_MAT.CONTA_CATEGORIA CG
  JOIN KAVRO_MAT.CATEGORIA_NOTA_ENTRADA CNE ON CNE.SEQUENCIAL_CATEGORIA_ENTRADA = CG.SEQUENCIAL_CATEGORIA_ENTRADA
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = CG.CODIGO_CONTA_CONTABIL
  LEFT JOIN KAVRO_FIS.HISTORICO H ON H.ID_HISTORICO = CG.ID_HISTORICO
 WHERE CG.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR
 ORDER BY CG.SEQUENCIAL_CONTA_CATEGORIA)";

} // namespace

ContasCategoriaFornecedor::ContasCategoriaFornecedor(TF_Entidade2_Fornecedor &Janela, Panel *Pai) : QObject(&Janela), janela_(Janela)
{
    setObjectName(QStringLiteral("ContasCategoriaFornecedor"));
    Q_ContaCategoria = new Query(QStringLiteral("Data_Base"), this);
    Q_ContaCategoria->setObjectName(QStringLiteral("Q_ContaCategoria"));
    Q_ContaCategoria->SQL.SetText(QString::fromUtf8(ContasCategoria));
    Q_ContaCategoria->AfterOpen += [this](DataSet &) {
        sbDelCtaCateg->setEnabled(!Q_ContaCategoria->IsEmpty());
        SpeedButton8->setEnabled(!Q_ContaCategoria->IsEmpty());
    };
    Panel *grupo = Grupo(Pai, QStringLiteral("Por Categoria de Entrada"));
    DBGrid_ContaCategoria = new DBGrid(grupo, QStringLiteral("DBGrid_ContaCategoria"), Q_ContaCategoria);
    for (const auto &[coluna, titulo, largura] :
         {std::tuple{"CODIGO_EMPRESA", "Empresa", 60}, {"SEQUENCIAL_CATEGORIA_ENTRADA", "Categoria Entrada", 90},
          {"DESCRICAO_CATEGORIA_ENTRADA", "Descrição", 160}, {"NUMERO_CONTA", "Conta Contábil", 100}, {"DESCRICAO_CONTA", "Descrição", 160},
          {"DESCRICAO_HISTORICO", "Histórico", 140}})
        DBGrid_ContaCategoria->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo), largura);
    DBGrid_ContaCategoria->SetReadOnly(true);
    DBGrid_ContaCategoria->OnDblClick = [this](QObject *) { SpeedButton8Click(); };
    grupo->AddRow(DBGrid_ContaCategoria);
    QWidget *barra = Barra(grupo);
    sbInsCtaCateg = Botao(barra, QStringLiteral("sbInsCtaCateg"), QStringLiteral("Adiciona"));
    SpeedButton8 = Botao(barra, QStringLiteral("SpeedButton8"), QStringLiteral("Modifica"));
    sbDelCtaCateg = Botao(barra, QStringLiteral("sbDelCtaCateg"), QStringLiteral("Exclui"));
    sbInsCtaCateg->OnClick = [this](QObject *) { sbInsCtaCategClick(); };
    SpeedButton8->OnClick = [this](QObject *) { SpeedButton8Click(); };
    sbDelCtaCateg->OnClick = [this](QObject *) { sbDelCtaCategClick(); };
    auto *menu = new PopupMenu(&janela_, QStringLiteral("PopupMenu_ContaCategoria"));
    menu->Add(QStringLiteral("Adiciona_ContaCategoria"), QStringLiteral("Adiciona"), QKeySequence(Qt::Key_Insert),
              [this](QObject *) { sbInsCtaCateg->Click(); });
    menu->Add(QStringLiteral("Exclui_ContaCategoria"), QStringLiteral("Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
              [this](QObject *) { sbDelCtaCateg->Click(); });
    MenuDaGrade(&janela_, menu, DBGrid_ContaCategoria);
}

void ContasCategoriaFornecedor::Abre()
{
    Q_ContaCategoria->Close();
    Q_ContaCategoria->ParamByName(QStringLiteral("CODIGO_FORNECEDOR"))
        .SetValue(janela_.qryFornecedor->IsEmpty() ? Variant() : janela_.qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    Q_ContaCategoria->Open();
}

void ContasCategoriaFornecedor::AbreJanela(const Variant &Sequencial, bool Insere)
{
    auto *j = Form::CreateForm<TF_Entidade2_Fornecedor_Conta_Categoria>(&janela_);
    j->Lista = this;
    try {
        j->PreparaDetalhe(janela_.qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value(), Sequencial, Insere);
        j->ShowModal();
    } catch (...) {
        j->Free();
        throw;
    }
    j->Free();
}

void ContasCategoriaFornecedor::sbInsCtaCategClick()
{
    if (!sbInsCtaCateg->isEnabled() || !janela_.GravaPrimeiro())
        return;
    AbreJanela(0, true);
    Abre();
}

void ContasCategoriaFornecedor::SpeedButton8Click()
{
    if (!SpeedButton8->isEnabled() || Q_ContaCategoria->IsEmpty())
        return;
    const Variant sequencial = Q_ContaCategoria->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CATEGORIA")).Value();
    janela_.modifica = true;
    struct Volta {
        ContasCategoriaFornecedor *l;
        Variant sequencial;
        ~Volta()
        {
            l->Abre();
            l->Q_ContaCategoria->Locate(QStringLiteral("SEQUENCIAL_CONTA_CATEGORIA"), sequencial);
        }
    } volta{this, sequencial};
    AbreJanela(sequencial, false);
}

void ContasCategoriaFornecedor::sbDelCtaCategClick()
{
    if (!sbDelCtaCateg->isEnabled() || Q_ContaCategoria->IsEmpty())
        return;
    if (Dialogs::MessageBox(QStringLiteral("Deseja excluir esta linha?"), QStringLiteral("Mensagem"), MsgDlgType::Confirmation, mbYesNo)
        != ModalResult::Yes)
        return;
    struct Reabre {
        ContasCategoriaFornecedor *l;
        ~Reabre() { l->Abre(); }
    } reabre{this};
    TransacaoDaEntidade();
    AbreSQL("DELETE /*PRG # 4371*/ FROM KAVRO_MAT.CONTA_CATEGORIA WHERE SEQUENCIAL_CONTA_CATEGORIA = :S "
            "AND SEQUENCIAL_CATEGORIA_ENTRADA = :C AND CODIGO_FORNECEDOR = :F RETURNING 1",
            {{"S", Q_ContaCategoria->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CATEGORIA")).Value()},
             {"C", Q_ContaCategoria->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).Value()},
             {"F", Q_ContaCategoria->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value()}});
}

// --- Criar Conta Analítica Automaticamente -------------------------------------------------------------

ContaAnaliticaFornecedor::ContaAnaliticaFornecedor(TF_Entidade2_Fornecedor &Janela, Panel *Pai) : QObject(&Janela), janela_(Janela)
{
    setObjectName(QStringLiteral("ContaAnaliticaFornecedor"));
    Grupo = Construtores::Grupo(Pai, QStringLiteral("Criar Conta Analítica Automaticamente"));
    Edt_ContaSintetica = new Edit(Grupo, QStringLiteral("Edt_ContaSintetica"));
    Lbl_ContaSintetica = new Label(Grupo, QStringLiteral("Lbl_ContaSintetica"), QString());
    Grupo->AddRow(QStringLiteral("Conta Sintética"), Linha(Grupo, {Edt_ContaSintetica, Lbl_ContaSintetica}));
    SpB_ContaSintetica = BotaoDePesquisa(Edt_ContaSintetica);
    QWidget *barra = Barra(Grupo);
    SpB_ConfirmaContaAnalitica = Botao(barra, QStringLiteral("SpB_ConfirmaContaAnalitica"), QStringLiteral("Confirma"),
                                       QStringLiteral("Criar Conta Analítica de Fornecedor automaticamente."));
    Edt_ContaSintetica->OnExit = [this](QObject *) { Edt_ContaSinteticaExit(); };
    SpB_ContaSintetica->OnClick = [this](QObject *) { SpB_ContaSinteticaClick(); };
    SpB_ConfirmaContaAnalitica->OnClick = [this](QObject *) { SpB_ConfirmaContaAnaliticaClick(); };
    Grupo->parentWidget()->setVisible(false);
}

void ContaAnaliticaFornecedor::Entra()
{
    const bool usa = ContasPapel::UtilizaContaAnaliticaAutomatica(Fornecedor, RetornaEmpresa().toDouble());
    Grupo->parentWidget()->setVisible(usa);
    if (usa)
        PreparaContaAnalitica();
}

void ContaAnaliticaFornecedor::PreparaContaAnalitica()
{
    Edt_ContaSintetica->clear();
    Lbl_ContaSintetica->SetCaption(QString());
    const Variant fornecedor =
        janela_.qryFornecedor->IsEmpty() ? Variant() : janela_.qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value();
    const bool habilita = !ContasPapel::ExisteContaContabil(Fornecedor, RetornaEmpresa().toDouble(), fornecedor);
    for (QWidget *w : {static_cast<QWidget *>(Edt_ContaSintetica), static_cast<QWidget *>(SpB_ContaSintetica),
                       static_cast<QWidget *>(SpB_ConfirmaContaAnalitica)})
        w->setEnabled(habilita);
}

void ContaAnaliticaFornecedor::Edt_ContaSinteticaExit()
{
    const QString texto = Edt_ContaSintetica->text().trimmed();
    if (texto.isEmpty()) {
        Lbl_ContaSintetica->SetCaption(QString());
        return;
    }
    QString descricao;
    const QString recusa = ContasPapel::VerificaContaSintetica(Fornecedor, texto, RetornaEmpresa().toDouble(), descricao);
    if (!recusa.isEmpty()) {
        Dialogs::MessageDlg(recusa, MsgDlgType::Warning, mbOK);
        Lbl_ContaSintetica->SetCaption(QString());
        if (Edt_ContaSintetica->isVisible())
            FocaControle(Edt_ContaSintetica);
        throw Abort();
    }
    Lbl_ContaSintetica->SetCaption(descricao);
}

void ContaAnaliticaFornecedor::SpB_ContaSinteticaClick()
{
    FocaControle(Edt_ContaSintetica);
    const Variant conta = TF_PesquisaGlobal2->Open(
        ContasPapel::PesquisaContaSintetica(Fornecedor, RetornaEmpresa().toDouble()), 2, 1, 1, pgWordSearch);
    if (conta.isNull())
        return;
    Edt_ContaSintetica->setText(conta.toString());
    Edt_ContaSinteticaExit();
}

void ContaAnaliticaFornecedor::SpB_ConfirmaContaAnaliticaClick()
{
    if (!SpB_ConfirmaContaAnalitica->isEnabled())
        return;
    if (!janela_.Editando())
        janela_.qryFornecedor->Edit();
    janela_.DBMemo_ChavePixExit(nullptr);
    if (!janela_.GravaDados())
        return;
    const QString sintetica = Edt_ContaSintetica->text().trimmed();
    if (sintetica.isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Conta Sintética não foi informada. Por Favor Verifique."), MsgDlgType::Error, mbOK);
        return;
    }
    if (Dialogs::MessageDlg(QStringLiteral("Deseja incluir Conta Contábil Automaticamente?"), MsgDlgType::Confirmation, mbYesNo)
        != ModalResult::Yes)
        return;
    const Variant fornecedor = janela_.qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value();
    if (ContasPapel::ExisteContaVinculada(Fornecedor, RetornaEmpresa().toDouble(), fornecedor)
        && Dialogs::MessageDlg(QStringLiteral("Já existe Conta Contábil vinculada a este Fornecedor! Deseja substituir?"),
                               MsgDlgType::Confirmation, mbYesNo)
               != ModalResult::Yes)
        return;
    // In the entity window's transaction, behind a savepoint: a failure undoes only this step.
    TransacaoDaEntidade();
    bool numero = false;
    const qint64 conta = sintetica.toLongLong(&numero);
    try {
        ContasPapel::InsereContaAnalitica(Fornecedor, numero ? conta : 0, RetornaEmpresa().toDouble(), fornecedor);
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Ocorreu erro ao incluir Conta Contábil Automaticamente \r") + QString::fromUtf8(e.what()));
    }
    Dialogs::MessageDlg(QStringLiteral("Processo realizado com sucesso."), MsgDlgType::Information, mbOK);
    RecarregaContaFornecedor();
}

// The account the package linked, shown on the supplier row (stored again), the lists read again.
void ContaAnaliticaFornecedor::RecarregaContaFornecedor()
{
    const auto q = AbreSQL("SELECT /*PRG # 4371*/ F.CODIGO_CONTA_CONTABIL, C.CONTA, C.DESCRICAO FROM KAVRO_MAT.FORNECEDOR F "
                           "JOIN KAVRO_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = F.CODIGO_CONTA_CONTABIL "
                           "WHERE F.CODIGO_FORNECEDOR = :F",
                           {{"F", janela_.qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value()}});
    if (!q->IsEmpty()) {
        Query *f = janela_.qryFornecedor;
        if (!janela_.Editando())
            f->Edit();
        f->FieldByName(QStringLiteral("CONTA")).SetValue(q->FieldByName(QStringLiteral("CONTA")).Value());
        f->FieldByName(QStringLiteral("DESCRICAO_CONTA")).SetValue(q->FieldByName(QStringLiteral("DESCRICAO")).Value());
        f->Post();
        f->ApplyUpdates();
        f->CommitUpdates();
        f->Edit();
    }
    janela_.ContasEmpresa->Abre();
    PreparaContaAnalitica();
}
