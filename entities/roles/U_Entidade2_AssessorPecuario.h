#pragma once

// "Entidade Assessor Pecuário": the livestock-assessor role of the entity
// (one row of KAVRO_PEC.ASSESSOR_PECUARIO): its commission type and the way
// the commission is closed. The row is put into edit at show, so an entity
// without one gets a new row at once (stored only when saved).

#include "entities/roles/U_Entidade2_Papel.h"

#include "platform/ui/DBControls.h"

class TF_Entidade2_AssessorPecuario : public TF_Entidade2_Papel
{
    Q_OBJECT
public:
    explicit TF_Entidade2_AssessorPecuario(QWidget *Owner = nullptr);

    Query *Q_AssessorPecuario;
    Label *lbAssessor;     // code and name of the entity
    DBEdit *DBEdit1;       // commission type
    SpeedButton *sbPesquisaComissao;
    DBEdit *DBEdit2;       // closing type
    SpeedButton *SpeedButton1;

    void sbPesquisaComissaoClick(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);
    void DBEdit1Exit(QObject *Sender);
    void DBEdit2Exit(QObject *Sender);

protected:
    void AntesDeHabilitar() override;

private:
    // A look-up of a type: the chosen key into Coluna, then its description.
    void PesquisaTipo(DBEdit *Campo, const char *Pesquisa, const char *Coluna, const std::function<void()> &Saida);
    void DescreveTipo(const char *Sql, const char *Coluna, const char *Descricao);
};
