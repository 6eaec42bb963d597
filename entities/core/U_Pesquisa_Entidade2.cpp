/*
 * Lets the user pick which roles the entity list shows. The constructor makes one checked box per
 * role from the shared table CaixasPapelFiltro; OK turns the boxes into nine type ids and reopens
 * the query that the opener placed in Lista.
 */
#include "entities/core/U_Pesquisa_Entidade2.h"

#include "entities/core/U_Entidade2.h"

#include <QGroupBox>
#include <QVBoxLayout>

TF_Pesquisa_Entidade2::TF_Pesquisa_Entidade2(QWidget *Owner) : TFilter(Owner)
{
    setObjectName(QStringLiteral("F_Pesquisa_Entidade2"));
    SetCaption(QStringLiteral("Pesquisa Entidade"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *grupo = new QGroupBox(QStringLiteral("Selecionar Entidades do Tipo:"), Client());
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    auto *linhas = new QVBoxLayout(grupo);
    for (std::size_t i = 0; i < CaixasPapel.size(); ++i) {
        const CaixaPapelFiltro &c = CaixasPapelFiltro()[i];
        const QString legenda = c.Papel == PapelEntidade::Representante ? QStringLiteral("Representante")
                                                                        : QString::fromUtf8(c.Legenda);
        CaixasPapel[i] = new CheckBox(grupo, QString::fromLatin1(c.Nome), legenda);
        CaixasPapel[i]->SetChecked(true);
        linhas->addWidget(CaixasPapel[i]);
    }
    Client()->AddRow(grupo);
    resize(260, 320);
}

void TF_Pesquisa_Entidade2::B_OKClick(QObject *Sender)
{
    // Without a list, OK does only the base window's work.
    if (Lista) {
        Lista->Close();
        // Box i is paired with tipos[i] by position alone, so both tables must keep the same
        // order. With only the third box cleared, ids[2] is 0 and the other eight carry their
        // type's id.
        const std::array<TipoPapelFiltro, 9> tipos = LeTiposPapelFiltro();
        std::array<int, 9> ids{};
        for (std::size_t i = 0; i < ids.size(); ++i)
            ids[i] = CaixasPapel[i]->Checked() ? tipos[i].Id : 0;
        DefineTiposFiltro(*Lista, ids);
        Lista->Open();
    }
    TFilter::B_OKClick(Sender);
}
