// The cheque print position dialogs on a bank record of the test (the bank
// windows own the record): a value typed keeps on "Sair", and the year
// dialog shows the stored number of digits.
#include "boleto/cheque/U_Detalhe_Banco_Cheque.h"
#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "testsupport/DataBaseTest.h"

#include <QTest>

namespace {

// Gives each test an open query on bank 341, which the dialogs edit in place of the bank window's
// record.
class PosicoesChequeTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        DS_Banco = std::make_unique<Query>(*db);
        DS_Banco->SQL->Add(QStringLiteral("SELECT * FROM kavro_fin.banco WHERE codigo_banco = 341"));
        // As the bank window's record: editable, saved by its owner (never here).
        atualiza_.ModifySQL->Add(QStringLiteral("UPDATE kavro_fin.banco SET nome = :NOME WHERE codigo_banco = :OLD_CODIGO_BANCO"));
        // The query is given the address of atualiza_ before it opens, so the object has to live
        // as long as the query does.
        DS_Banco->SetUpdateObject(&atualiza_);
        DS_Banco->Open();
    }
    // Declared before DS_Banco on purpose: members are destroyed in reverse order, so the query
    // goes first, while the object it points to still exists.
    UpdateSQL atualiza_;
    std::unique_ptr<Query> DS_Banco;
};

} // namespace

TEST_F(PosicoesChequeTest, ATypedColumnIsKeptOnSair)
{
    // All the dialogs share one query, so the edits pile up on the same record until the Cancel at
    // the end.
    const auto cases = std::vector<std::pair<Form *, QString>>{
        {Form::CreateForm<TF_Detalhe_Banco_Cheque_Valores>(nullptr, DS_Banco.get()), "COLUNA_VALOR"},
        {Form::CreateForm<TF_Detalhe_Banco_Cheque_Extenso>(nullptr, DS_Banco.get()), "COLUNA_EXTENSO1"},
        {Form::CreateForm<TF_Detalhe_Banco_Cheque_Extenso2>(nullptr, DS_Banco.get()), "COLUNA_EXTENSO2"},
        {Form::CreateForm<TF_Detalhe_Banco_Cheque_Nominal>(nullptr, DS_Banco.get()), "COLUNA_NOMINAL"},
        {Form::CreateForm<TF_Detalhe_Banco_Cheque_Data>(nullptr, DS_Banco.get()), "COLUNA_DATA"},
        {Form::CreateForm<TF_Detalhe_Banco_Cheque_Vencimento>(nullptr, DS_Banco.get()), "COLUNA_VENCIMENTO"},
        {Form::CreateForm<TF_Detalhe_Banco_Cheque_Ano>(nullptr, DS_Banco.get()), "COLUNA_ANO"},
    };
    // Raised before each dialog, giving 41 to 47. As the values differ, a column left over from
    // another dialog cannot pass for the right one.
    int coluna = 40;
    for (const auto &[dialogo, campo] : cases) {
        SCOPED_TRACE(dialogo->Caption().toStdString());
        // The cast is unchecked: a form added to the table must derive from
        // TF_Detalhe_Banco_Cheque.
        auto *d = static_cast<TF_Detalhe_Banco_Cheque *>(dialogo);
        ++coluna;
        // Set before ShowModal, since the handler has to act while the dialog is open. It captures
        // d and coluna by reference, so it is replaced on each turn of the loop.
        janela = [&](Form *) {
            if (!qobject_cast<TF_Detalhe_Banco_Cheque_Vencimento *>(d)) {
                EXPECT_EQ(QApplication::focusWidget(), d->DBSpinEdit_Linha) << "the line first";
            }
            d->DBSpinEdit_Coluna->setFocus(Qt::OtherFocusReason);
            // Without the selection the digits would be inserted into the stored number instead of
            // replacing it.
            d->DBSpinEdit_Coluna->selectAll();
            QTest::keyClicks(d->DBSpinEdit_Coluna, QString::number(coluna));
            d->B_Sair->Click(); // right after typing, the focus still in the editor
            return ModalResult::None;
        };
        d->ShowModal();
        // Reads the record in memory, where the value must have arrived although nothing was
        // posted.
        EXPECT_EQ(DS_Banco->FieldByName(campo).AsInteger(), coluna);
        EXPECT_EQ(DS_Banco->State(), DataSetState::Edit) << "the bank window posts or cancels";
        d->Free();
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    DS_Banco->Cancel();
    // Asks the database itself: the 41 typed in the first dialog must not have reached the table,
    // which still holds 58.
    EXPECT_EQ(valor("SELECT coluna_valor FROM kavro_fin.banco WHERE codigo_banco = 341"), QStringLiteral("58"));
}

TEST_F(PosicoesChequeTest, YearDialogShowsTheNumberOfDigits)
{
    auto *d = Form::CreateForm<TF_Detalhe_Banco_Cheque_Ano>(nullptr, DS_Banco.get());
    janela = [&](Form *) { return ModalResult::OK; };
    d->ShowModal();
    EXPECT_EQ(d->DBLookupComboBox_Caracteres->Text(), QStringLiteral("4 - AAAA"));
    // The field can only be set with the record in edit state. The closed dialog still exists and
    // is bound to it, so its text must follow from 4 to 2 digits without being shown again.
    DS_Banco->Edit();
    DS_Banco->FieldByName(QStringLiteral("ANO_QUANTIDADE_CASAS")).SetAsInteger(2);
    EXPECT_EQ(d->DBLookupComboBox_Caracteres->Text(), QStringLiteral("2 - AA"));
    DS_Banco->Cancel();
    d->Free();
}
