/*
 * Lists the rural properties of the customer's entity and lets the user add, change, delete, block
 * or unblock them. The first three operations go through one shared detail window on
 * Q_Propriedade, whose events supply a new row's key, defaults and collection point. Blocking
 * instead inserts a history row directly, inside the entity window's transaction. After each
 * operation the list is closed and opened again, so a handler that wants to stay on the same
 * property must keep its id beforehand.
 */
#include "entities/core/U_Entidade2_Cliente_Propriedades.h"

#include "entities/core/PropriedadeRural.h"
#include "entities/core/U_Entidade2_Detalhe.h"
#include "entities/core/U_PropriedadeRuralDetalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

using namespace Construtores;

void CriaPropriedadesCliente(TF_Entidade2_Cliente &Janela)
{
    new PropriedadesCliente(Janela);
}

PropriedadesCliente::PropriedadesCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    setObjectName(QStringLiteral("PropriedadesCliente"));
    Q_Propriedade = Consulta(this, QStringLiteral("Q_Propriedade"), QString::fromUtf8(PropriedadeRuralSQL::Propriedades),
                             PropriedadeRuralSQL::TabelaPropriedade());
    Q_Propriedade->AfterOpen += [](DataSet &q) {
        // The mask is set at each opening, as the list is reopened after every operation. It shows
        // a value as 12345-678; the backslash makes the hyphen a literal, and the 1 keeps that
        // hyphen in the stored text.
        q.FieldByName(QStringLiteral("CEP")).SetEditMask(QStringLiteral("00000\\-000;1;_"));
    };
    Q_Propriedade->AfterInsert += [this](DataSet &q) {
        // One sequence number serves twice: as the key and as the first value of the property's
        // visible code.
        const double id = RetornaProximoSequencial(QStringLiteral("KAVRO_PEC.SQ_PROPRIEDADE_RURAL"));
        q.FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetAsFloat(id);
        q.FieldByName(QStringLiteral("ID_ENTIDADE")).SetValue(IdEntidade());
        q.FieldByName(QStringLiteral("PLANTIO_DIRETO")).SetAsInteger(0);
        q.FieldByName(QStringLiteral("POSSUI_AGRICULTURA_PRECISAO")).SetAsInteger(0);
        q.FieldByName(QStringLiteral("TIPO_POSSE")).SetAsString(QStringLiteral("P"));
        q.FieldByName(QStringLiteral("AREA_ARRENDADA")).SetAsInteger(0);
        q.FieldByName(QStringLiteral("CODIGO_PROPRIEDADE_RURAL")).SetAsFloat(id);
        // The producer as the property window shows it (never written).
        Query p(QStringLiteral("Data_Base"));
        p.SQL.SetText(QString::fromUtf8(PropriedadeRuralSQL::Produtor));
        p.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(IdEntidade());
        p.Open();
        // When no producer is found the three columns are set to null, so the detail window has
        // defined values either way.
        for (const char *c : {"PECUARISTA", "TIPO_ENTIDADE", "POSSUI_CNPJ"})
            q.FieldByName(QLatin1String(c)).SetValue(p.IsEmpty() ? Variant() : p.FieldByName(QLatin1String(c)).Value());
    };
    // The collection point by its code; an unknown code stores none.
    Q_Propriedade->BeforePost += [](DataSet &q) {
        // The id is worked out at each post, so it follows a code that was changed or emptied. A
        // blank code skips the look-up.
        const QString codigo = q.FieldByName(QStringLiteral("CODIGO_POSTO_COLETA")).AsString().trimmed();
        q.FieldByName(QStringLiteral("ID_POSTO_COLETA"))
            .SetValue(codigo.isEmpty() ? Variant()
                                       : RetornaValorCampo(QStringLiteral("KAVRO_AGR.POSTO_COLETA"), QStringLiteral("ID_POSTO_COLETA"),
                                                           QStringLiteral("CODIGO_POSTO_COLETA"), QString(), codigo));
    };

    TabSheet *ts = Janela.Aba(AbaCliente::PropriedadesRurais);
    DBGrid13 = new DBGrid(ts, QStringLiteral("DBGrid13"), Q_Propriedade);
    DBGrid13->AddColumn(QStringLiteral("CODIGO_PROPRIEDADE_RURAL"), QStringLiteral("Código"), 70);
    DBGrid13->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Nome"), 220);
    DBGrid13->AddColumn(QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 140);
    DBGrid13->AddColumn(QStringLiteral("UF"), QStringLiteral("UF"), 35);
    DBGrid13->AddColumn(QStringLiteral("ENDERECO"), QStringLiteral("Endereço"), 200);
    DBGrid13->AddColumn(QStringLiteral("CEP"), QStringLiteral("CEP"), 80);
    DBGrid13->AddColumn(QStringLiteral("DISTANCIA_TOTAL"), QStringLiteral("Distância Total"), 100, QStringLiteral("#,##0.00"));
    DBGrid13->AddColumn(QStringLiteral("SITUACAO_BLOQUEIO"), QStringLiteral("Situação"), 100);
    DBGrid13->SetReadOnly(true);
    ts->AddRow(DBGrid13);
    QWidget *barra = Barra(ts);
    b_add_propriedade = Botao(barra, QStringLiteral("b_add_propriedade"), QStringLiteral("Adiciona"));
    b_mod_propriedade = Botao(barra, QStringLiteral("b_mod_propriedade"), QStringLiteral("Modifica"));
    b_exclui_propriedade = Botao(barra, QStringLiteral("b_exclui_propriedade"), QStringLiteral("Exclui"));
    b_bloqueio_propriedade = Botao(barra, QStringLiteral("b_bloqueio_propriedade"), QStringLiteral("Bloqueia/Desbloqueia"),
                                   QStringLiteral("Bloqueia ou desbloqueia a propriedade"));
    b_add_propriedade->OnClick = [this](QObject *) { b_add_propriedadeClick(); };
    b_mod_propriedade->OnClick = [this](QObject *) { b_mod_propriedadeClick(); };
    b_exclui_propriedade->OnClick = [this](QObject *) { b_exclui_propriedadeClick(); };
    b_bloqueio_propriedade->OnClick = [this](QObject *) { b_bloqueio_propriedadeClick(); };
    Janela.AtalhosGrade(DBGrid13, b_add_propriedade, b_mod_propriedade, b_exclui_propriedade);
    // Made once with the tab and reused by adding, changing and deleting, unlike a window built
    // for each operation.
    Detalhe = Form::CreateForm<TF_PropriedadeRuralDetalhe>(&Janela);
}

// Gives a null Variant when the customer query is closed or has no row, so callers can pass the
// result on without testing it.
Variant PropriedadesCliente::IdEntidade() const
{
    const Query *c = janela.qryCliente;
    return c->Active() && !c->IsEmpty() ? c->FieldByName(QStringLiteral("ID_ENTIDADE")).Value() : Variant();
}

// The parameter takes effect only on opening, hence the close first. Reopening loses the current
// position and reads the block status again from the database.
void PropriedadesCliente::AbrePropriedades()
{
    Q_Propriedade->Close();
    Q_Propriedade->ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(IdEntidade());
    Q_Propriedade->Open();
}

void PropriedadesCliente::Abre()
{
    AbrePropriedades();
}

void PropriedadesCliente::Habilita(bool Editavel)
{
    // Modifying is left out of this loop and stays enabled, so a property can be opened even when
    // the customer is not editable.
    for (SpeedButton *b : {b_add_propriedade, b_exclui_propriedade, b_bloqueio_propriedade})
        b->setEnabled(Editavel);
    b_mod_propriedade->setEnabled(true);
}

void PropriedadesCliente::b_add_propriedadeClick()
{
    // The customer is saved before the property is created, because the new row takes its
    // ID_ENTIDADE. The button's state is tested here too, so a call that does not come from a
    // click obeys it.
    if (!b_add_propriedade->isEnabled() || !GravaAntesDoFilho())
        return;
    OperaFilho(Q_Propriedade, [&] { Detalhe->NovoRegistro(Q_Propriedade); });
    AbrePropriedades();
}

void PropriedadesCliente::b_mod_propriedadeClick()
{
    if (!b_mod_propriedade->isEnabled() || Q_Propriedade->IsEmpty())
        return;
    // The id is copied out before the list is reopened, as the field then no longer stands on this
    // row; Locate uses the copy to return to it.
    const Variant id = Q_Propriedade->FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).Value();
    OperaFilho(Q_Propriedade, [&] { Detalhe->AlteraRegistro(Q_Propriedade); });
    AbrePropriedades();
    Q_Propriedade->Locate(QStringLiteral("ID_PROPRIEDADE_RURAL"), id);
}

void PropriedadesCliente::b_exclui_propriedadeClick()
{
    if (!b_exclui_propriedade->isEnabled() || Q_Propriedade->IsEmpty())
        return;
    // No id is kept here, since after a deletion there is no row to return to.
    OperaFilho(Q_Propriedade, [&] { Detalhe->ExcluiRegistro(Q_Propriedade); });
    AbrePropriedades();
}

void PropriedadesCliente::b_bloqueio_propriedadeClick()
{
    if (!b_bloqueio_propriedade->isEnabled() || Q_Propriedade->IsEmpty())
        return;
    // The status text alone decides the direction: "Bloqueada" means this click unblocks, and any
    // other text, an empty one included, means it blocks.
    const bool bloqueada = Q_Propriedade->FieldByName(QStringLiteral("SITUACAO_BLOQUEIO")).AsString() == QLatin1String("Bloqueada");
    QString motivo;
    // Cancelling leaves before a transaction is started or a sequence number is drawn.
    if (!Dialogs::InputQuery(bloqueada ? QStringLiteral("Desbloqueio da Propriedade") : QStringLiteral("Bloqueio da Propriedade"),
                             QStringLiteral("Motivo"), motivo))
        return;
    // Trimming comes before the test, so a reason made only of blanks is refused and the stored
    // one has no outer spaces.
    motivo = motivo.trimmed();
    if (motivo.isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Informe o motivo."), MsgDlgType::Warning, mbOK);
        return;
    }
    // Taken now because it is needed twice: for the history row and, after the list is reopened,
    // to find the property again.
    const Variant id = Q_Propriedade->FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).Value();
    // Written into the entity window's transaction, committed with it.
    F_Entidade2_Detalhe->IniciaTransacao();
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    // The savepoint needs the transaction begun just above. It covers this one insert, and Release
    // is reached only if the statement ran without an exception.
    ScopedSavepoint ponto(*db, QStringLiteral("bloqueio_propriedade"));
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(PropriedadeRuralSQL::InsereBloqueio));
    q.ParamByName(QStringLiteral("SEQUENCIAL_HISTORICO_BLOQUEIO"))
        .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_PEC.SQ_HISTORICO_BLOQUEIO_PROPRIEDADE")));
    q.ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(id);
    q.ParamByName(QStringLiteral("DATA")).SetAsDateTime(RetornaDataHoraServidor());
    q.ParamByName(QStringLiteral("MOTIVO")).SetAsString(motivo);
    // The letter records the action, not the state before it: a blocked property gets "D" and an
    // unblocked one "B". The property's own row is not updated here.
    q.ParamByName(QStringLiteral("TIPO")).SetAsString(bloqueada ? QStringLiteral("D") : QStringLiteral("B"));
    q.ParamByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
    q.ExecSQL();
    ponto.Release();
    // The status shown in the grid is still the one read before the insert, so the list is read
    // again and the same property found.
    AbrePropriedades();
    Q_Propriedade->Locate(QStringLiteral("ID_PROPRIEDADE_RURAL"), id);
}
