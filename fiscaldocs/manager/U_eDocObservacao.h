#pragma once

#include "foundation/forms/U_DetailGrid.h"

class DBMemo;
class Query;

namespace U_eDoc {

class TF_eDoc;

// "Observações": the free text of the documents selected in the manager,
// edited in one memo over the manager's Q_Observacoes and written to every
// selected document of its kind ("ne" inbound notes, "ct" CT-e of the CT-e
// selection, any other outgoing notes). Several documents are asked about first; a cancelled
// outgoing note is shown read-only. The manager opens it from its
// "Observações" buttons with itself as owner.
class TF_eDocObservacao : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_eDocObservacao(QWidget *Owner = nullptr);

    void FormShow(QObject *Sender) override;
    void B_GravaClick(QObject *Sender);
    void gravaObservacoes();
    void gravarObservacaoSaida(DataSet &Q_Notas);
    void gravarObservacaoEntrada(DataSet &Q_Notas);
    void gravarObservacaoCTe(DataSet &Q_Notas);

    DBMemo *DBMemo1;

private:
    Query &selecao() const;
    // The memo's text to every row's `chave` through `sql`, after the
    // question when there are several; committed as one.
    void grava(DataSet &notas, const char *sql, const QString &chave, const QString &especie);
    TF_eDoc &gerenciador_;
};

} // namespace U_eDoc

extern U_eDoc::TF_eDocObservacao *F_eDocObservacao;
